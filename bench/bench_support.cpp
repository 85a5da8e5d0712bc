// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_support.h"

#include <malloc.h>

#include <cstdio>

#include "support/fixtures.h"

namespace nimbrel::bench {

const std::string& week_feed() {
    static const std::string text = testing::fixture("usgs_all_week.geojson");
    return text;
}

const std::string& month_feed() {
    static const std::string text = [] {
        constexpr std::size_t month_features = 9400;
        const std::string& week = week_feed();
        const std::string open = "\"features\":[";
        const std::size_t begin = week.find(open) + open.size();
        const std::size_t end = week.rfind("],\"bbox\"");
        // Features are one per line in the published feed: split on the separator ",\n".
        std::vector<std::string> features;
        std::size_t pos = begin;
        while (pos < end) {
            std::size_t next = week.find(",\n", pos);
            if (next == std::string::npos || next > end) next = end;
            features.push_back(week.substr(pos, next - pos));
            pos = next + 2;
        }
        std::string out = week.substr(0, begin);
        for (std::size_t i = 0; i < month_features; ++i) {
            if (i != 0) out += ",\n";
            out += features[i % features.size()];
        }
        out += week.substr(end);
        return out;
    }();
    return text;
}

void RecordingReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With repetitions, the median stands for the benchmark.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type != Run::RT_Iteration && !median) continue;
        // Figures are looked up by the name without the warm-up setting.
        std::string name = run.run_name.str();
        if (auto at = name.find("/min_warmup_time:"); at != std::string::npos) {
            auto next = name.find('/', at + 1);
            name.erase(at, next == std::string::npos ? std::string::npos : next - at);
        }
        auto it = run.counters.find("bytes_per_second");
        if (it != run.counters.end()) bytes_per_second[name] = it->second.value;
        seconds_per_iteration[name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
}

RecordingReporter& run_all(int argc, char** argv) {
    // Keep freed memory in the process: otherwise every iteration of a large parse may give
    // its pages back and fault them in again, which on some virtual machines costs more than
    // the parse itself and hides what the code does.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    static RecordingReporter reporter;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter;
}

void print_ratio(const RecordingReporter& r, const std::string& label, const std::string& a,
                 const std::string& b, bool per_second) {
    const auto& figures = per_second ? r.bytes_per_second : r.seconds_per_iteration;
    auto fa = figures.find(a);
    auto fb = figures.find(b);
    if (fa == figures.end() || fb == figures.end() || fb->second == 0) return;
    std::printf("%-58s %8.2f\n", label.c_str(), fa->second / fb->second);
}

}  // namespace nimbrel::bench
