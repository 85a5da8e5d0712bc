// SPDX-License-Identifier: GPL-3.0-or-later
// The feed pipelines: decode + convert + sort on real feeds, beside the decode alone; and a
// fetch of the week feed over loopback HTTPS, end to end and as a bare transfer.
#include <cstdio>

#include "bench_support.h"
#include "feeds/fetcher.h"
#include "feeds/quake_client.h"
#include "feeds/weather_client.h"
#include "foundation/json/json.h"
#include "support/fixtures.h"
#include "support/local_services.h"

namespace {

using namespace nimbrel;

// Zero picks the week feed and any other value the month-size one. Both are function statics, so
// the reference stays valid, and the first call, which loads or builds the text, falls before the
// timed loop.
const std::string& feed(int which) {
    return which == 0 ? bench::week_feed() : bench::month_feed();
}

// The baseline for quakes_pipeline: the same text and the same parse, with nothing done to the
// result. DoNotOptimize keeps the compiler from dropping a value nobody reads.
void quakes_parse_only(benchmark::State& state) {
    const std::string& text = feed(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(parse_json(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Parses anew in each iteration, so its time includes the parse and dividing by quakes_parse_only
// gives the whole against that part.
void quakes_pipeline(benchmark::State& state) {
    const std::string& text = feed(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(quakes_from_feed(parse_json(text)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The label, coordinates and time are fixed arguments, so no clock is read inside the loop. No
// byte count is set here, which leaves only the time per iteration to compare.
void weather_pipeline(benchmark::State& state) {
    const std::string text = testing::fixture("open_meteo_current_london.json");
    for (auto _ : state)
        benchmark::DoNotOptimize(weather_from_answer(parse_json(text), "x", 1, 2, TimePoint{}));
}

void weather_parse_only(benchmark::State& state) {
    const std::string text = testing::fixture("open_meteo_current_london.json");
    for (auto _ : state) benchmark::DoNotOptimize(parse_json(text));
}

// Member order matters: the server is built from local's localhost identity and the options from
// its CA bundle, so local must be declared first.
struct Loopback {
    testing::LocalServices local{"Bench CA"};
    testing::HttpsServer server{local.localhost()};
    HttpOptions options{std::chrono::seconds(12), local.bundle().string()};
    Loopback() {
        http_global_init();
        // The week feed is served under the all_day name. The fetcher is given only the /feed/
        // base, so the file name it asks for has to match this route.
        server.route("/feed/all_day.geojson", testing::Route{.body = bench::week_feed()});
    }
};

// Built on first use and shared by both fetch benchmarks. The library may call a benchmark
// function several times to settle its iteration count, and the server is not set up again for
// each call.
Loopback& loopback() {
    static Loopback instance;
    return instance;
}

void week_fetch_transfer_only(benchmark::State& state) {
    Loopback& l = loopback();
    for (auto _ : state)
        benchmark::DoNotOptimize(http_get(l.server.url("/feed/all_day.geojson"), {}, l.options));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::week_feed().size()));
}

// Runs the fetcher against the same server as the bare transfer, and takes each result off the
// queue before the next fetch so that none pile up.
void week_fetch_end_to_end(benchmark::State& state) {
    Loopback& l = loopback();
    auto queue = std::make_shared<ResultQueue>();
    Fetcher fetcher(
        queue, [](const std::string&) {}, FeedEndpoints{"", l.server.url("/feed/"), l.options});
    for (auto _ : state) {
        fetcher.fetch_quakes();
        // The message must already be queued when fetch_quakes returns; an empty queue or a
        // payload other than quake events marks the run as failed.
        auto message = queue->try_pop();
        if (!message || !std::holds_alternative<std::vector<QuakeEvent>>(message->payload))
            state.SkipWithError("fetch failed");
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench::week_feed().size()));
}

BENCHMARK(quakes_parse_only)->Arg(0)->Arg(1)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(quakes_pipeline)->Arg(0)->Arg(1)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
BENCHMARK(weather_parse_only)->MinWarmUpTime(0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK(weather_pipeline)->MinWarmUpTime(0.3)->Unit(benchmark::kMicrosecond);
// Wall time is what counts here, since waiting on the socket uses no CPU time in this thread.
// UseRealTime also adds "/real_time" to the run's name, which the lookups in main must include.
BENCHMARK(week_fetch_transfer_only)
    ->MinWarmUpTime(0.3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(week_fetch_end_to_end)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    auto& r = bench::run_all(argc, argv);
    std::printf("\nTime ratios (pipeline / parse alone; conversion adds the part above 1):\n");
    // The last argument, false, compares seconds per iteration: 1.25 would mean that conversion
    // and sorting add a quarter of the parse time. A run left out by a filter has no figure, and
    // its line is not printed.
    bench::print_ratio(r, "quakes, week", "quakes_pipeline/0", "quakes_parse_only/0", false);
    bench::print_ratio(r, "quakes, month", "quakes_pipeline/1", "quakes_parse_only/1", false);
    bench::print_ratio(r, "weather, London answer", "weather_pipeline", "weather_parse_only",
                       false);
    bench::print_ratio(r, "week fetch: end to end / bare transfer",
                       "week_fetch_end_to_end/real_time", "week_fetch_transfer_only/real_time",
                       false);
    return 0;
}
