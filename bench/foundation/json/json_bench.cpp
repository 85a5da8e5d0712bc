// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the JSON text form on real earthquake feeds, beside two widely used
// readers where they are installed.
#include <cstdio>

#include "bench_support.h"
#include "foundation/json/json.h"

#ifdef NIMBREL_HAVE_NLOHMANN
#include <nlohmann/json.hpp>
#endif
#ifdef NIMBREL_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace {

using nimbrel::bench::month_feed;
using nimbrel::bench::week_feed;

// Selects the text by the benchmark's first argument, 0 for the week, so the "/0" and "/1" in run
// names match the lookups in main.
const std::string& feed(int which) {
    return which == 0 ? week_feed() : month_feed();
}

// The parsed value is a temporary destroyed within the iteration, so the time covers freeing the
// tree as well as building it.
void read_ours(benchmark::State& state) {
    const std::string& text = feed(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nimbrel::parse_json(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Arg 1: 0 = members in held order (the files), 1 = sorted (the views).
void write(benchmark::State& state) {
    const std::string& text = feed(static_cast<int>(state.range(0)));
    const auto order = state.range(1) == 0 ? nimbrel::KeyOrder::Held : nimbrel::KeyOrder::Sorted;
    // Parsed once, ahead of the loop, so only the writing is timed.
    nimbrel::Json value = nimbrel::parse_json(text);
    std::size_t written = 0;
    for (auto _ : state) {
        std::string out = nimbrel::write_json(value, order);
        // The written text need not be as long as the feed it came from, so the throughput is
        // counted on the output's size. Value and order stay the same, so the last size stands for
        // every iteration.
        written = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

#ifdef NIMBREL_HAVE_NLOHMANN
// Uses ordered_json, which keeps members in insertion order, rather than the default type, which
// sorts them by key.
void read_nlohmann_ordered(benchmark::State& state) {
    const std::string& text = feed(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_nlohmann_ordered)->Arg(0)->Arg(1)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
#endif

#ifdef NIMBREL_HAVE_SIMDJSON
void read_simdjson_dom(benchmark::State& state) {
    const std::string& text = feed(static_cast<int>(state.range(0)));
    // One parser serves all iterations, so its buffers are reused after the first parse. The
    // resulting element points into the parser and holds only until the next parse.
    simdjson::dom::parser parser;
    // simdjson needs spare bytes after the text; this copy provides them and is made outside the
    // timed loop.
    simdjson::padded_string padded(text);
    for (auto _ : state) {
        simdjson::dom::element doc;
        auto error = parser.parse(padded).get(doc);
        if (error) state.SkipWithError("simdjson failed");
        benchmark::DoNotOptimize(doc);
    }
    // Counts the text without its padding, so the rate compares directly with read_ours.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_simdjson_dom)->Arg(0)->Arg(1)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(read_ours)->Arg(0)->Arg(1)->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);
// Gives four runs, feed by member order: write/0/0, write/0/1, write/1/0 and write/1/1. They
// appear in the console output but in none of the ratios below.
BENCHMARK(write)->ArgsProduct({{0, 1}, {0, 1}})->MinWarmUpTime(0.3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Asking for both sizes here also builds both feeds before any benchmark starts.
    std::printf("week feed %.2f MB, month-size feed %.2f MB (Arg 0 = week, 1 = month)\n",
                week_feed().size() / 1e6, month_feed().size() / 1e6);
    auto& r = nimbrel::bench::run_all(argc, argv);
    std::printf("\nThroughput ratios (higher favours the first):\n");
    for (const char* arg : {"0", "1"}) {
        const std::string a = arg;
        const std::string which = a == "0" ? "week" : "month";
        // Compares bytes per second, the default of print_ratio: 2.00 means ours reads twice as
        // fast. When the other library is not built in, its run does not exist and the line is
        // left out.
        nimbrel::bench::print_ratio(r, "ours / nlohmann ordered_json, read, " + which,
                                    "read_ours/" + a, "read_nlohmann_ordered/" + a);
        // The order is turned round here: simdjson is the numerator, so a higher figure favours
        // simdjson and not ours.
        nimbrel::bench::print_ratio(r, "simdjson DOM / ours, read, " + which,
                                    "read_simdjson_dom/" + a, "read_ours/" + a);
    }
    return 0;
}
