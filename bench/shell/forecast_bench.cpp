// SPDX-License-Identifier: GPL-3.0-or-later
// What the weather ahead costs the UI thread: _apply_forecast with the London forecast (the
// chart, the seven days, the outlook and the wind warning, with the relayout and repaint it
// causes), a frame of the chart alone, from its cached picture and painted anew, and for
// reference a repaint of the whole window; on a shown
// window at the default size. Meant for a real X display (scripts/bench runs it on Xvfb).
#include <QApplication>

#include "bench_support.h"
#include "deliver.h"
#include "feeds/forecast_client.h"
#include "feeds/http_client.h"
#include "foundation/platform/platform.h"
#include "shell/app/app_core.h"
#include "shell/app/nimbrel_app.h"
#include "shell/weather/place_weather.h"
#include "support/fixtures.h"
#include "support/offline_environment.h"
#include "support/temp_dir.h"
#include "views/weather_tab.h"
#include "widgets/forecast_chart.h"

namespace {

using namespace nimbrel;

// The fixture's first day, before its front: the hours and days all in the future.
const TimePoint NOW =
    TimePoint(std::chrono::sys_days(std::chrono::year(2026) / std::chrono::December / 16)) +
    std::chrono::hours(9);

NimbrelApp& window() {
    static testing::TempDir dir;
    static NimbrelApp* app = [] {
        AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
        env.clock = [] { return NOW; };
        auto* w = new NimbrelApp(env);
        w->show();
        w->nb()->setCurrentWidget(w->tab_weather());
        QCoreApplication::processEvents();
        return w;
    }();
    return *app;
}

ForecastResult london() {
    const GeoPoint place = window().core().weather().place();
    return {place.lat,
            place.lon,
            forecast_from_answer(parse_json(testing::fixture("open_meteo_forecast_london.json")),
                                 place.lat, place.lon, NOW),
            {}};
}

void apply_forecast(benchmark::State& state) {
    const ForecastResult result = london();
    NimbrelApp& app = window();
    for (auto _ : state) {
        state.PauseTiming();
        ForecastResult copy = result;  // the pump hands over its own copy
        state.ResumeTiming();
        bench::deliver(app, {std::move(copy)});
        // The relayout and the repaint of what changed (the chart painted anew, the days, the
        // labels), as the event loop would do them next.
        QCoreApplication::sendPostedEvents();
    }
}

// Arguments: 0 a frame from the chart's cached picture (a repaint from above, a tooltip gone), 1
// a frame that paints the chart anew (a new forecast, a new hour, a resize).
void chart_frame(benchmark::State& state) {
    NimbrelApp& app = window();
    const ForecastResult result = london();
    bench::deliver(app, {result});
    QCoreApplication::processEvents();
    auto* chart = app.findChild<ForecastChart*>("forecast_chart");
    for (auto _ : state) {
        if (state.range(0) == 1) chart->set_forecast(*result.forecast, NOW);
        chart->repaint();
    }
    state.counters["width"] = chart->width();
}

void window_frame(benchmark::State& state) {
    NimbrelApp& app = window();
    bench::deliver(app, {london()});
    QCoreApplication::processEvents();
    for (auto _ : state) app.repaint();
}
BENCHMARK(window_frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(apply_forecast)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(chart_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    platform::tune_allocator();  // as the program does
    http_global_init();
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    bench::run_all(argc, argv);
    std::quick_exit(0);  // the start-up fetches may still be failing on their workers
}
