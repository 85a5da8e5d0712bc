// SPDX-License-Identifier: GPL-3.0-or-later
// The real window against a local HTTPS server, both feeds refreshed at their floor intervals
// (5 s and 10 s) with the month-size feed, for a given time. Prints memory, open files and
// threads every 30 s, and at the end how they changed after the warm-up, each by its floor (the
// least of a minute's samples), since a fetch under way at a sample adds a thread, a connection
// and tens of megabytes for a moment.
//   soak [seconds]   (default 600)
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "feeds/http_client.h"
#include "foundation/platform/platform.h"
#include "foundation/settings/config_store.h"
#include "shell/app/nimbrel_app.h"
#include "support/fixtures.h"
#include "support/local_services.h"
#include "support/offline_environment.h"
#include "support/temp_dir.h"

namespace {

using namespace nimbrel;

struct Sample {
    double rss_mb = 0;
    int open_files = 0;
    int threads = 0;
};

Sample sample() {
    Sample s;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) s.rss_mb = std::stod(line.substr(6)) / 1024.0;
        if (line.rfind("Threads:", 0) == 0) s.threads = std::stoi(line.substr(8));
    }
    for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
        ++s.open_files;
    return s;
}

void print(const char* label, double seconds, const Sample& s) {
    std::printf("%-9s %6.0f s  memory %7.1f MB  open files %3d  threads %3d\n", label, seconds,
                s.rss_mb, s.open_files, s.threads);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::stoi(argv[1]) : 600;
    // A fifth of the run, at most two minutes.
    const int warm_up = std::max(10, std::min(120, seconds / 5));
    platform::tune_allocator();  // as the program does
    http_global_init();
    int qt_argc = 1;
    QApplication app(qt_argc, argv);

    const testing::LocalServices local("Soak CA");
    testing::TempDir dir;
    testing::HttpsServer server(local.localhost());
    server.route("/v1/forecast",
                 testing::Route{.body = testing::fixture("open_meteo_current_london.json")});
    server.route("/feed/all_day.geojson", testing::Route{.body = bench::month_feed()});

    AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
    testing::write_bytes(env.config_path(),
                         R"({"refresh_weather_sec": 0, "refresh_quakes_sec": 0})");
    env.feeds = local.endpoints(server, env.feeds.http.timeout);
    auto* window = new NimbrelApp(env);
    window->show();

    int elapsed = 0;
    // The least of each figure in the first minute after the warm-up and in the last minute:
    // between fetches, with no worker and no connection open.
    Sample first_floor{1e12, 1 << 30, 1 << 30}, last_floor{1e12, 1 << 30, 1 << 30};
    auto lower = [](Sample& floor, const Sample& s) {
        floor.rss_mb = std::min(floor.rss_mb, s.rss_mb);
        floor.open_files = std::min(floor.open_files, s.open_files);
        floor.threads = std::min(floor.threads, s.threads);
    };
    QTimer every_second;
    QObject::connect(&every_second, &QTimer::timeout, [&] {
        elapsed += 1;
        const Sample now = sample();
        if (elapsed > warm_up && elapsed <= warm_up + 60) lower(first_floor, now);
        if (elapsed > seconds - 60) lower(last_floor, now);
        if (elapsed == warm_up) {
            print("warmed up", elapsed, now);
        } else if (elapsed % 30 == 0) {
            print("running", elapsed, now);
        }
        if (elapsed >= seconds) {
            print("end", elapsed, now);
            std::printf(
                "floors, first minute after the warm-up -> last minute: memory %.1f -> "
                "%.1f MB (%+.1f), open files %d -> %d, threads %d -> %d; %zu requests\n",
                first_floor.rss_mb, last_floor.rss_mb, last_floor.rss_mb - first_floor.rss_mb,
                first_floor.open_files, last_floor.open_files, first_floor.threads,
                last_floor.threads, server.request_lines().size());
            std::fflush(stdout);
            std::quick_exit(0);  // fetches may be in flight
        }
    });
    every_second.start(1000);
    return app.exec();
}
