// SPDX-License-Identifier: GPL-3.0-or-later
// What one result costs the UI thread on a shown window at the default size, taken off the queue
// by the pump as every result is (table rebuild, map, Overview line and alert evaluation
// included) for the real week feed and
// a month-size feed with each tab in front (also while ordered by the shaking expected at the
// place, and with a newer event in every other result, which moves every row), a new order and a
// new filter of the month-size feed with the Earthquakes tab and the Map tab in front, and
// _apply_weather for the London answer. Each is measured with the relayout and the repaint of what
// it changed, as the event loop does them next (the posted events sent). Then the map's frames with
// the month-size feed: one that reuses its cached layers (a new selection) and one after the view
// changes (a zoom or pan step), which redraws both layers; a new month-size set drawn in steps with
// the longest pass of the event loop; fifty official warnings with their areas applied with the
// Overview, the Weather tab and the Map in front; and for reference a repaint of the whole window
// at the start, halfway and at the end.
// Meant for a real X display (scripts/bench runs it on Xvfb): offscreen hides the cost of putting
// the pixels on the screen.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <thread>

#include "bench_support.h"
#include "deliver.h"
#include "feeds/air_quality_client.h"
#include "feeds/fetch_worker.h"
#include "feeds/forecast_client.h"
#include "feeds/http_client.h"
#include "feeds/quake_client.h"
#include "feeds/warnings_client.h"
#include "feeds/weather_client.h"
#include "foundation/platform/platform.h"
#include "foundation/settings/config_store.h"
#include "foundation/text/values.h"
#include "shell/app/app_core.h"
#include "shell/app/nimbrel_app.h"
#include "shell/archive/archive_keeper.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "support/fixtures.h"
#include "support/offline_environment.h"
#include "support/temp_dir.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"
#include "views/weather_tab.h"
#include "widgets/world_map.h"
#include "year_archive.h"

namespace {

using namespace nimbrel;

NimbrelApp& window() {
    static testing::TempDir dir;
    static NimbrelApp* app = [] {
        AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
        env.let_go_after = std::chrono::milliseconds(1);  // let go in the pause between results
        auto* w = new NimbrelApp(env);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }();
    return *app;
}

// The relayout and the repaint that the change asked for, as the event loop does them next.
void flush() {
    QCoreApplication::sendPostedEvents();
}

std::vector<QuakeEvent> feed(std::int64_t which) {
    return quakes_from_feed(parse_json(which == 0 ? bench::week_feed() : bench::month_feed()));
}

// The result as the pump hands it over: made on a fetch worker, as the answer is read there, so
// that its memory comes from the worker's heap and not the UI thread's, with the survey for the
// watched place that the worker makes.
ResultMessage from_worker(const std::vector<QuakeEvent>& events) {
    const Settings& s = window().core().settings().values();
    ResultMessage message;
    std::thread([&] {
        const GeoPoint here{s.lat, s.lon};
        message.survey = PlaceSurvey{here, survey_quakes(events, here)};
        message.payload = events;
    }).join();
    return message;
}

// The program's event loop deletes what was let go with deleteLater (the fading animation of the
// place filter's clear button, each time the field empties or fills) as it comes back to it. The
// benchmark never enters that loop, and processEvents leaves them: piled up, every flush after
// the re-arrangements by place would walk past thousands of them.
void delete_let_go() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Half a second of the event loop: what an earlier benchmark left for it (timers, deferred
// work) is done before this one counts, rather than in its first frames.
void settle() {
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    delete_let_go();
}

// Results come minutes apart: by then the archive's thread has written the one before, and the
// result that one replaced has been freed. Here they come as fast as the window takes them, and
// both, busy with each, would be measured beside the UI thread rather than the result.
void between_results() {
    window().core().archive().wait_idle();
    QElapsedTimer pumped;  // until the replaced result is handed to a worker (let go after 1 ms)
    pumped.start();
    while (pumped.elapsed() < 2) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    while (fetch_workers_in_flight() > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    delete_let_go();
}

// Called with the timing paused: the result made as a worker makes it, the pause between two
// results, then the result handed to the window with the timing running. The caller has the
// event loop draw it.
void deliver_timed(benchmark::State& state, NimbrelApp& app,
                   const std::vector<QuakeEvent>& events) {
    ResultMessage result = from_worker(events);
    between_results();
    state.ResumeTiming();
    bench::deliver(app, std::move(result));
}

void bring_forward(int tab) {
    NimbrelApp& app = window();
    app.nb()->setCurrentIndex(tab);
    QCoreApplication::processEvents();
}

// The same result applied once per iteration, with the tab in front, each time as a new result:
// the feed fetched again with nothing new, the table's rows reading as they did.
void apply_each_time(benchmark::State& state, const std::vector<QuakeEvent>& events, int tab) {
    NimbrelApp& app = window();
    bring_forward(tab);
    for (auto _ : state) {
        state.PauseTiming();
        deliver_timed(state, app, events);
        flush();
    }
    state.counters["events"] = static_cast<double>(events.size());
    state.SetLabel(app.nb()->tabText(app.nb()->currentIndex()).toStdString());
}

// The month-size feed applied again and again, each time with one small event newer than the
// one before at its head, as a feed fetched every minute brings: each result moves every row of the
// table down by one in the newest first order. Argument: the tab in front (2 Earthquakes, 3 Map,
// 4 Logs).
void apply_newer_event(benchmark::State& state) {
    NimbrelApp& app = window();
    std::vector<QuakeEvent> events = feed(1);
    bring_forward(static_cast<int>(state.range(0)));
    int newer = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QuakeEvent event = events.front();
        event.id += "-newer-" + std::to_string(++newer);
        event.place = "Newer than the rest, " + std::to_string(newer);
        event.time_utc += std::chrono::minutes(1);
        event.mag = 1.2;  // as most are: below every alert, so that none is told of
        events.insert(events.begin(), std::move(event));
        deliver_timed(state, app, events);
        flush();
    }
    state.counters["events"] = static_cast<double>(events.size());
    state.SetLabel(app.nb()->tabText(app.nb()->currentIndex()).toStdString());
}

// Arguments: the feed (0 week, 1 month-size), the tab in front (0 Overview to 5 Settings).
void apply_quakes(benchmark::State& state) {
    apply_each_time(state, feed(state.range(0)), static_cast<int>(state.range(1)));
}

// The month-size feed applied while the events are ordered by the shaking expected at the
// watched place: every result is ordered by it anew. Argument: the tab in front (0 Overview to
// 5 Settings).
void apply_shaking_order(benchmark::State& state) {
    auto* sort = window().findChild<QComboBox*>("quake_sort");
    sort->setCurrentText("Shaking here");
    emit sort->activated(sort->currentIndex());  // as a choice in the list does
    apply_each_time(state, feed(1), static_cast<int>(state.range(0)));
    sort->setCurrentIndex(0);
    emit sort->activated(0);
}

// The month-size feed applied while no alert holds: the threshold above its strongest event, so
// that no ALERT line is added to the live feed preview. While an alert holds, every result adds
// one, and with the Overview in front moving the preview up by a line is most of what the result
// costs. Argument: the tab in front (0 Overview to 5 Settings).
void apply_without_alert(benchmark::State& state) {
    SettingsModel& settings = window().core().settings();
    const double threshold = settings.values().mag_alert_threshold;
    settings.set_threshold(9.9);
    apply_each_time(state, feed(1), static_cast<int>(state.range(0)));
    settings.set_threshold(threshold);
}

// The month-size feed re-arranged as the user asks. Arguments: 0 the order between newest and
// strongest first, 1 the place filter between "" and "CA", 2 the order between newest first and
// the shaking expected here; the tab in front (2 Earthquakes, 3 Map).
void rearrange(benchmark::State& state) {
    NimbrelApp& app = window();
    bench::deliver(app, {feed(1)});
    between_results();
    bring_forward(static_cast<int>(state.range(1)));
    auto* sort = app.findChild<QComboBox*>("quake_sort");
    auto* place = app.findChild<QLineEdit*>("quake_filter_place");
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (state.range(0) != 1) {
            const int other = state.range(0) == 0 ? 1 : sort->findText("Shaking here");
            sort->setCurrentIndex(flip ? other : 0);
            emit sort->activated(sort->currentIndex());  // as a choice in the list does
        } else {
            place->setText(flip ? "CA" : "");
        }
        flush();
    }
    sort->setCurrentIndex(0);
    emit sort->activated(0);
    place->clear();
    state.counters["shown"] = static_cast<double>(app.core().quakes().arranged().shown().size());
}

// A stormy day's answer: fifty warnings of every severity around the place, each with an area
// of forty corners.
std::vector<OfficialWarning> many_warnings(GeoPoint here) {
    std::vector<OfficialWarning> warnings;
    const TimePoint now = utc_now();
    for (int i = 0; i < 50; ++i) {
        OfficialWarning w;
        w.id = "urn:oid:bench." + std::to_string(i);
        w.event = i % 3 == 0   ? "Flood Warning"
                  : i % 3 == 1 ? "Wind Advisory"
                               : "Winter Storm Watch";
        w.severity = static_cast<Severity>(1 + i % 4);
        w.status = "Actual";
        w.message_type = "Alert";
        w.area = "Somewhere; Elsewhere; A County Beside";
        w.headline = w.event + " issued for the area";
        w.description = std::string(600, 'x');
        w.ends = OfficialTime{now + std::chrono::hours(6 + i), std::chrono::hours(-8)};
        std::vector<GeoPoint> ring;
        for (int c = 0; c < 40; ++c) {
            const double turn = 2 * 3.14159265358979 * c / 40;
            ring.push_back({here.lat + 0.5 * std::sin(turn) + 0.02 * i,
                            here.lon + 0.7 * std::cos(turn) - 0.02 * i});
        }
        ring.push_back(ring.front());
        w.rings.push_back(std::move(ring));
        warnings.push_back(std::move(w));
    }
    return warnings;
}

// The same fifty warnings again, as every answer of a stormy day brings them. Argument: the tab
// in front (0 Overview, 1 Weather, 3 Map).
void apply_warnings(benchmark::State& state) {
    NimbrelApp& app = window();
    const Settings& s = app.core().settings().values();
    const std::vector<OfficialWarning> warnings = many_warnings({s.lat, s.lon});
    bring_forward(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        WarningsResult result{s.lat, s.lon, Coverage::Covered, warnings, {}, utc_now()};
        between_results();
        state.ResumeTiming();
        bench::deliver(app, {std::move(result)});
        flush();
    }
    state.SetLabel(app.nb()->tabText(app.nb()->currentIndex()).toStdString());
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
        between_results();
        state.ResumeTiming();
        bench::deliver(app, {std::move(copy)});
        flush();
    }
}

// Nine places beside the watched one (ten in all), whose answers come in as the rota and the
// weather's schedule bring them. Argument: what comes (0 the readings of all nine in one answer,
// 1 a place's forecast, 2 its warnings, 3 its air), the tab in front (0 Overview, 1 Weather).
// Each iteration is the answer for the next place of the list.
void apply_place_answers(benchmark::State& state) {
    NimbrelApp& app = window();
    SettingsModel& settings = app.core().settings();
    std::vector<SavedPlace> places;
    for (int i = 0; i < 9; ++i)
        places.push_back({"Place " + std::to_string(i + 1), -40.0 + 10 * i, -150.0 + 33 * i});
    for (const SavedPlace& p : places) settings.add_place(p);
    bench::deliver(app, {feed(1)});  // a month-size result, so that each place has its shaking
    const TimePoint now = utc_now();
    const Json weather = parse_json(testing::fixture("open_meteo_current_london.json"));
    const Json forecast = parse_json(testing::fixture("open_meteo_forecast_london.json"));
    const Json air = parse_json(testing::fixture("open_meteo_air_quality_sf.json"));
    const std::vector<OfficialWarning> warnings =
        warnings_from_answer(parse_json(testing::fixture("nws_alerts_sf.json")));
    bring_forward(static_cast<int>(state.range(1)));
    std::size_t next = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each answer a little different from the one before, as the weather moves on.
        const TimePoint at = now + std::chrono::minutes(next);
        const SavedPlace& p = places[next++ % places.size()];
        ResultMessage message;
        switch (state.range(0)) {
            case 0: {
                PlacesWeatherResult readings{places, {}, {}};
                for (const SavedPlace& q : places) {
                    readings.readings.push_back(
                        weather_from_answer(weather, q.label, q.lat, q.lon, at));
                    readings.readings.back().temperature_c =
                        static_cast<double>(next % 40) / 2.0 - 5.0;
                }
                message.payload = std::move(readings);
                break;
            }
            case 1:
                message.payload = ForecastResult{
                    p.lat, p.lon, forecast_from_answer(forecast, p.lat, p.lon, at), {}};
                break;
            case 2:
                message.payload = WarningsResult{p.lat, p.lon, Coverage::Covered, warnings, {}, at};
                break;
            default:
                message.payload =
                    AirResult{p.lat, p.lon, air_quality_from_answer(air, p.lat, p.lon, at), {}};
                break;
        }
        if (state.range(0) != 0) message.feed = OTHER_PLACE_TAG;
        between_results();
        state.ResumeTiming();
        bench::deliver(app, std::move(message));
        flush();
    }
    // The benchmarks after this one measure a window with no place beside the watched one.
    for (std::size_t i = 0; i < places.size(); ++i) settings.remove_place(0);
    state.SetLabel(app.nb()->tabText(app.nb()->currentIndex()).toStdString());
}

// Arguments: 0 a frame from the cached layers, 1 a frame that redraws them.
void map_frame(benchmark::State& state) {
    NimbrelApp& app = window();
    bench::deliver(app, {feed(1)});
    between_results();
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

// The month-size feed applied with the Map in front, until its events are drawn whole in
// steps: the time until then, and the longest the event loop was kept from other work.
void map_steps(benchmark::State& state) {
    const std::vector<QuakeEvent> events = feed(1);
    NimbrelApp& app = window();
    bring_forward(3);
    auto* map = app.findChild<WorldMap*>("world_map");
    double longest_ms = 0;
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        deliver_timed(state, app, events);
        do {
            QElapsedTimer pass;
            pass.start();
            QCoreApplication::processEvents();
            longest_ms = std::max(longest_ms, static_cast<double>(pass.nsecsElapsed()) / 1e6);
            ++passes;
        } while (map->drawing_in_steps());
    }
    state.counters["longest_pass_ms"] = longest_ms;
    state.counters["passes"] =
        static_cast<double>(passes) / static_cast<double>(state.iterations());
}

// The archive's events (a year of the week feed's, some 79,000) shown as an arrangement of them
// comes to the UI thread: the query ran on the archive's thread, the arranging (the order and
// the filter) on a worker, and so do the map's dots, which come afterwards and are drawn in
// steps (their longest pass of the event loop is counted apart). Arguments: 0 newest first and
// no filter, 1 strongest first with a place filter; the tab in front (2 Earthquakes, 3 Map).
void show_archive_events(benchmark::State& state) {
    NimbrelApp& app = window();
    static const auto year =
        std::make_shared<const std::vector<QuakeEvent>>(bench::year_of_events(utc_now()));
    const bool sorted = state.range(0) == 1;
    auto* sort = app.findChild<QComboBox*>("quake_sort");
    auto* place = app.findChild<QLineEdit*>("quake_filter_place");
    if (sorted) {
        sort->setCurrentIndex(1);
        emit sort->activated(1);  // as a choice in the list does
        place->setText("CA");
    }
    const Settings& s = app.core().settings().values();
    const QuakeFilter filter{sorted ? "CA" : "", std::nullopt, false};
    const QuakeOrder order = sorted ? QuakeOrder::Strongest : QuakeOrder::Newest;
    bring_forward(static_cast<int>(state.range(1)));
    settle();
    auto* map = app.findChild<WorldMap*>("world_map");
    double longest_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Made on a thread of its own, as the worker makes it: its memory is not the UI thread's.
        ArrangedQuakes arranged;
        std::thread([&] {
            arranged = QuakeWatch::arranged_apart(year, order, filter, {s.lat, s.lon});
        }).join();
        // What the worker that lets the replaced one go frees meanwhile is not this step's.
        while (fetch_workers_in_flight() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
        app.core().quakes().show_arranged_archive(std::move(arranged));
        flush();
        state.PauseTiming();
        do {
            QElapsedTimer pass;
            pass.start();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            longest_ms = std::max(longest_ms, static_cast<double>(pass.nsecsElapsed()) / 1e6);
        } while (map->arranging() || map->drawing_in_steps());
        state.ResumeTiming();
    }
    state.counters["events"] = static_cast<double>(year->size());
    state.counters["shown"] = static_cast<double>(app.core().quakes().arranged().shown().size());
    state.counters["longest_pass_ms"] = longest_ms;
    app.core().quakes().show_feed();
    sort->setCurrentIndex(0);
    emit sort->activated(0);
    place->clear();
    flush();
}

// For reference: the whole window painted, with the month-size feed on the Earthquakes tab. It
// runs first, halfway and last: a machine's pace wanders over a run of half an hour, and the
// shares are taken of the median of the three.
void window_frame(benchmark::State& state) {
    NimbrelApp& app = window();
    bench::deliver(app, {feed(1)});
    between_results();
    bring_forward(2);
    for (auto _ : state) app.repaint();
}

// Between two results the event loop runs a few milliseconds, untimed: a set number of results
// keeps the whole run (fifty figures, three runs each) within a few minutes on two cores.
constexpr int RESULTS = 200;
// Each showing of the archive is arranged first, some milliseconds of a worker's time untimed:
// left to the library, a showing that costs the UI thread little would be repeated for minutes.
constexpr int ARCHIVE_SHOWINGS = 100;

BENCHMARK(window_frame)->Name("window_frame/first")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(apply_quakes)
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})
    ->Iterations(RESULTS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(apply_shaking_order)
    ->DenseRange(0, 5)
    ->Iterations(RESULTS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(apply_without_alert)
    ->DenseRange(0, 5)
    ->Iterations(RESULTS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(apply_newer_event)
    ->DenseRange(2, 4)
    ->Iterations(RESULTS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(rearrange)
    ->ArgsProduct({{0, 1, 2}, {2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(map_frame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(map_steps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(window_frame)->Name("window_frame/halfway")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(show_archive_events)
    ->ArgsProduct({{0, 1}, {2, 3}})
    ->Iterations(ARCHIVE_SHOWINGS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(apply_weather)->Iterations(RESULTS)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(apply_warnings)
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Iterations(RESULTS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(apply_place_answers)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(RESULTS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(window_frame)->Name("window_frame/last")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// Each result and re-arrangement as a share of a repaint of the whole window in the same run,
// beside the share it may take: little where the tab in front repaints little (Overview,
// Weather, Settings), more where it repaints most of the window (Earthquakes, Map, Logs).
void print_shares(const bench::RecordingReporter& r) {
    std::vector<double> frames;
    for (const char* when : {"first", "halfway", "last"})
        if (auto it =
                r.seconds_per_iteration.find(std::string("window_frame/") + when + "/real_time");
            it != r.seconds_per_iteration.end())
            frames.push_back(it->second);
    if (frames.empty()) return;
    std::ranges::sort(frames);
    const double frame_seconds = frames[frames.size() / 2];
    static const char* const tabs[] = {"Overview", "Weather", "Earthquakes",
                                       "Map",      "Logs",    "Settings"};
    static const double goals[] = {0.4, 0.4, 0.8, 0.8, 0.8, 0.4};
    // The Overview while an alert holds adds a line to its preview, which scrolls as the Logs
    // tab does: it counts with the console views.
    constexpr double ALERT_HOLDS_ON_OVERVIEW = 0.8;
    std::printf("\nshare of a whole-window repaint (%.2f ms, the median of %zu):\n",
                frame_seconds * 1e3, frames.size());
    auto print = [&](const std::string& run, const std::string& label, double goal) {
        // A benchmark of a set number of iterations is named with it.
        auto it = r.seconds_per_iteration.find(run + "/real_time");
        for (int set : {RESULTS, ARCHIVE_SHOWINGS})
            if (it == r.seconds_per_iteration.end())
                it = r.seconds_per_iteration.find(run + "/iterations:" + std::to_string(set) +
                                                  "/real_time");
        if (it == r.seconds_per_iteration.end()) return;
        const double share = it->second / frame_seconds;
        std::printf("  %-46s %6.2f ms %5.2fx  (at most %.1fx)%s\n", label.c_str(), it->second * 1e3,
                    share, goal, share <= goal ? "" : "  OVER");
    };
    for (int feed = 0; feed < 2; ++feed)
        for (int tab = 0; tab < 6; ++tab)
            print("apply_quakes/" + std::to_string(feed) + "/" + std::to_string(tab),
                  std::string(feed == 0 ? "week" : "month") + " result, " + tabs[tab],
                  tab == 0 ? ALERT_HOLDS_ON_OVERVIEW : goals[tab]);
    for (int tab = 0; tab < 6; ++tab)
        print("apply_shaking_order/" + std::to_string(tab),
              std::string("month result by shaking here, ") + tabs[tab],
              tab == 0 ? ALERT_HOLDS_ON_OVERVIEW : goals[tab]);
    for (int tab = 0; tab < 6; ++tab)
        print("apply_without_alert/" + std::to_string(tab),
              std::string("month result, no alert, ") + tabs[tab], goals[tab]);
    for (int tab = 2; tab < 5; ++tab)
        print("apply_newer_event/" + std::to_string(tab),
              std::string("month result, one event newer, ") + tabs[tab], goals[tab]);
    static const char* const rearrangements[] = {"new order, ", "new filter, ",
                                                 "order by shaking here, "};
    for (int what = 0; what < 3; ++what)
        for (int tab = 2; tab < 4; ++tab)
            print("rearrange/" + std::to_string(what) + "/" + std::to_string(tab),
                  rearrangements[what] + std::string(tabs[tab]), goals[tab]);
    for (int what = 0; what < 2; ++what)
        for (int tab = 2; tab < 4; ++tab)
            print("show_archive_events/" + std::to_string(what) + "/" + std::to_string(tab),
                  std::string(what == 0 ? "a year's archive, "
                                        : "a year's archive, sorted and filtered, ") +
                      tabs[tab],
                  goals[tab]);
    print("apply_weather", "weather result, Weather", goals[1]);
    for (int tab : {0, 1, 3})
        print("apply_warnings/" + std::to_string(tab), std::string("50 warnings, ") + tabs[tab],
              goals[tab]);
    static const char* const answers[] = {"nine places' readings, ", "a place's forecast, ",
                                          "a place's warnings, ", "a place's air, "};
    for (int what = 0; what < 4; ++what)
        for (int tab = 0; tab < 2; ++tab)
            print("apply_place_answers/" + std::to_string(what) + "/" + std::to_string(tab),
                  answers[what] + std::string(tabs[tab]), goals[tab]);
}

}  // namespace

int main(int argc, char** argv) {
    platform::tune_allocator();  // as the program does
    http_global_init();
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    print_shares(bench::run_all(argc, argv));
    std::fflush(stdout);
    std::quick_exit(0);  // the start-up fetches may still be failing on their workers
}
