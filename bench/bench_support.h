// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace nimbrel::bench {

// The real week feed, and a month-size feed (9,400 features, as a real month holds) made by
// repeating the week's features.
const std::string& week_feed();
const std::string& month_feed();

// Console output plus a record of every run's bytes per second and time per iteration, so a
// program can print ratios after the runs.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    std::map<std::string, double> bytes_per_second;
    std::map<std::string, double> seconds_per_iteration;
};

// Runs the registered benchmarks; returns the reporter with their figures.
RecordingReporter& run_all(int argc, char** argv);

// Prints "name: a / b = ratio" when both figures exist.
void print_ratio(const RecordingReporter& r, const std::string& label, const std::string& a,
                 const std::string& b, bool per_second = true);

}  // namespace nimbrel::bench
