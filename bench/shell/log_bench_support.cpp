// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_bench_support.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace nimbrel::bench {

// Writes made-up log lines to a file and reads this process's memory figures from the kernel's
// status text. Text gathers in a buffer that goes to disk in large pieces, and the size target
// counts bytes as they are formatted, so the file ends with the whole line that reaches it. Zero
// megabytes leaves an empty file.
void write_sample_log(const std::filesystem::path& path, std::size_t megabytes) {
    std::ofstream out(path, std::ios::binary);
    std::string buffer;
    char line[256];
    std::size_t written = 0;
    for (unsigned i = 0; written < megabytes * 1000000; ++i) {
        // Each line is seven seconds after the last: i = 12343 gives s = 86401, which prints as
        // day 02, 00:00:01. Days wrap after 28, so the date stays valid.
        const unsigned s = i * 7;
        const int n = std::snprintf(
            line, sizeof line,
            i % 4 == 0   ? "[2026-12-%02u %02u:%02u:%02u UTC] FETCH weather lat=37.7749 "
                           "lon=-122.4194 label='SF Bay (Default)' #%u\n"
            : i % 4 == 1 ? "[2026-12-%02u %02u:%02u:%02u UTC] OK weather updated: %u.4C wind "
                           "12.5 km/h code 3 (Overcast)\n"
            : i % 4 == 2 ? "[2026-12-%02u %02u:%02u:%02u UTC] FETCH quakes "
                           "https://earthquake.usgs.gov/.../all_day.geojson #%u\n"
                         : "[2026-12-%02u %02u:%02u:%02u UTC] OK quakes updated: %u events "
                           "(strongest M5.1 near Tonga)\n",
            1 + s / 86400 % 28, s / 3600 % 24, s / 60 % 60, s % 60, i % 977);
        buffer.append(line, static_cast<std::size_t>(n));
        written += static_cast<std::size_t>(n);
        if (buffer.size() > (1u << 20)) {
            out << buffer;
            buffer.clear();
        }
    }
    // Writes the remainder that never reached the flush size.
    out << buffer;
}

namespace {

double status_mb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    // Both field names passed in are six characters with the colon, so substr(6) starts at the
    // number, in kB; 204800 gives 200.
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

}  // namespace

double rss_mb() {
    return status_mb("VmRSS:");
}

double peak_rss_mb() {
    return status_mb("VmHWM:");
}

}  // namespace nimbrel::bench
