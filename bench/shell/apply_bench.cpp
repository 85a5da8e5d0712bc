// SPDX-License-Identifier: GPL-3.0-or-later
// What one result costs the UI thread: _apply_quakes (table rebuild, Overview line and alert
// evaluation included) for the real week feed and a month-size feed, with the Earthquakes tab or
// the Map tab in front, and _apply_weather for the London answer; each on a shown window,
// offscreen, with the pending relayout and repaint that the result causes flushed before the
// clock stops. Then the map's frames with the month-size feed: one that reuses its cached
// layers (a new selection) and one after the view changes (a zoom or pan step), which redraws
// both layers.
#include <QApplication>

#include "bench_support.h"
#include "feeds/http_client.h"
#include "feeds/quake_client.h"
#include "feeds/weather_client.h"
#include "foundation/config_store.h"
#include "foundation/values.h"
#include "shell/nimbrel_app.h"
#include "support/fixtures.h"
#include "support/offline_environment.h"
#include "support/temp_dir.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"
#include "views/weather_tab.h"
#include "widgets/world_map.h"

namespace {

using namespace nimbrel;

NimbrelApp& window() {
    static testing::TempDir dir;
    static NimbrelApp* app = [] {
        AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
        auto* w = new NimbrelApp(env);
        w->show();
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

std::vector<QuakeEvent> feed(std::int64_t which) {
    return quakes_from_feed(parse_json(which == 0 ? bench::week_feed() : bench::month_feed()));
}

// Arguments: the feed (0 week, 1 month-size), the tab in front (0 Earthquakes, 1 Map).
void apply_quakes(benchmark::State& state) {
    const std::vector<QuakeEvent> events = feed(state.range(0));
    NimbrelApp& app = window();
    if (state.range(1) == 0)
        app.nb()->setCurrentWidget(app.tab_quakes());
    else
        app.nb()->setCurrentWidget(app.tab_map());
    QCoreApplication::processEvents();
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
    app.nb()->setCurrentWidget(app.tab_weather());
    for (auto _ : state) {
        state.PauseTiming();
        WeatherSnapshot copy = snapshot;
        state.ResumeTiming();
        app._apply_weather(std::move(copy));
        flush();
    }
}

// Arguments: 0 a frame from the cached layers, 1 a frame that redraws them.
void map_frame(benchmark::State& state) {
    NimbrelApp& app = window();
    app._apply_quakes(feed(1));
    app.nb()->setCurrentWidget(app.tab_map());
    QCoreApplication::processEvents();
    auto* map = app.findChild<WorldMap*>("world_map");
    map->repaint();
    const std::size_t count = map->events().size();
    std::size_t next = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            map->set_selected(next++ % count);
        } else {
            map->reset_view();
        }
        map->repaint();
    }
    state.counters["events"] = static_cast<double>(count);
}

BENCHMARK(apply_quakes)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(map_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(apply_weather)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    http_global_init();
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    bench::run_all(argc, argv);
    std::quick_exit(0);  // the start-up fetches may still be failing on their workers
}
