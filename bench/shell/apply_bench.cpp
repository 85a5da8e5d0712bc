// What one result costs the UI thread: _apply_quakes (table rebuild, Overview line and alert
// evaluation included) for the real week feed and a month-size feed, and _apply_weather for the
// London answer; each on a shown window, offscreen, with the pending relayout and repaint that
// the result causes flushed before the clock stops.
#include <QApplication>

#include "bench_support.h"
#include "feeds/http_client.h"
#include "feeds/quake_client.h"
#include "feeds/weather_client.h"
#include "foundation/config_store.h"
#include "foundation/values.h"
#include "shell/nimbrel_app.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace {

using namespace nimbrel;

NimbrelApp& window() {
    static testing::TempDir dir;
    static NimbrelApp* app = [] {
        AppEnvironment env;
        env.data_dir = dir / ".Nimbrel";
        ensure_data_dir(env.data_dir);
        env.feeds.weather_url = env.feeds.quakes_url = "https://127.0.0.1:1/";
        auto* w = new NimbrelApp(env);
        w->show();
        w->nb->setCurrentIndex(2);  // the table is on screen
        QCoreApplication::processEvents();
        return w;
    }();
    return *app;
}

// Applies the result and lets the window do what the result asked of it.
void flush() {
    QCoreApplication::sendPostedEvents();
    window().repaint();
}

void apply_quakes(benchmark::State& state) {
    const std::vector<QuakeEvent> events = quakes_from_feed(
        parse_json(state.range(0) == 0 ? bench::week_feed() : bench::month_feed()));
    NimbrelApp& app = window();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QuakeEvent> copy = events;  // the pump hands over its own copy
        state.ResumeTiming();
        app._apply_quakes(std::move(copy));
        flush();
    }
    state.counters["events"] = static_cast<double>(events.size());
}

void apply_weather(benchmark::State& state) {
    const WeatherSnapshot snapshot =
        weather_from_answer(parse_json(testing::fixture("open_meteo_current_london.json")),
                            "London", 51.5072, -0.1276, utc_now());
    NimbrelApp& app = window();
    app.nb->setCurrentIndex(1);
    for (auto _ : state) {
        state.PauseTiming();
        WeatherSnapshot copy = snapshot;
        state.ResumeTiming();
        app._apply_weather(std::move(copy));
        flush();
    }
}

BENCHMARK(apply_quakes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(apply_weather)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    http_global_init();
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    bench::run_all(argc, argv);
    std::quick_exit(0);  // the start-up fetches may still be failing on their workers
}
