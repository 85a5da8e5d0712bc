// SPDX-License-Identifier: GPL-3.0-or-later
// What the log benchmarks share: a sample log file and the process's memory.
#pragma once

#include <filesystem>

namespace nimbrel::bench {

// Writes a log file of about `megabytes` million bytes: lines of the program's own kinds, about
// a hundred bytes each, with changing times and numbers so that they pack about as well as a
// real log does.
void write_sample_log(const std::filesystem::path& path, std::size_t megabytes);

// This process's memory now and at its peak, in MB (Linux only: read from /proc).
double rss_mb();
double peak_rss_mb();

}  // namespace nimbrel::bench
