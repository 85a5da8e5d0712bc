// The real window against a local HTTPS server, both feeds refreshed at their floor intervals
// (5 s and 10 s) with the month-size feed, for a given time. Prints memory, open files and
// threads every 30 s, and at the end their change since the warm-up.
//   soak [seconds]   (default 600)
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "feeds/http_client.h"
#include "foundation/config_store.h"
#include "shell/nimbrel_app.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "support/test_ca.h"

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
    // A fifth of the run, at most two minutes, in whole samples of ten seconds.
    const int warm_up = std::max(10, std::min(120, seconds / 5) / 10 * 10);
    http_global_init();
    int qt_argc = 1;
    QApplication app(qt_argc, argv);

    testing::TestCa ca("Soak CA");
    testing::TempDir dir;
    testing::write_bytes(dir / "ca.pem", ca.cert_pem());
    testing::HttpsServer server(ca.issue("localhost"));
    server.route("/v1/forecast",
                 testing::Route{.body = testing::fixture("open_meteo_current_london.json")});
    server.route("/feed", testing::Route{.body = bench::month_feed()});

    AppEnvironment env;
    env.data_dir = dir / ".Nimbrel";
    ensure_data_dir(env.data_dir);
    testing::write_bytes(env.config_path(),
                         R"({"refresh_weather_sec": 0, "refresh_quakes_sec": 0})");
    env.feeds.weather_url = server.url("/v1/forecast");
    env.feeds.quakes_url = server.url("/feed");
    env.feeds.http.ca_bundle = (dir / "ca.pem").string();
    auto* window = new NimbrelApp(env);
    window->show();

    Sample base;
    int elapsed = 0;
    QTimer every_ten;
    QObject::connect(&every_ten, &QTimer::timeout, [&] {
        elapsed += 10;
        const Sample now = sample();
        if (elapsed == warm_up) {
            base = now;
            print("warmed up", elapsed, now);
        } else if (elapsed % 30 == 0) {
            print("running", elapsed, now);
        }
        if (elapsed >= seconds) {
            print("end", elapsed, now);
            std::printf(
                "since warm-up: memory %+.1f MB, open files %+d, threads %+d; "
                "%zu requests served\n",
                now.rss_mb - base.rss_mb, now.open_files - base.open_files,
                now.threads - base.threads, server.request_lines().size());
            std::fflush(stdout);
            std::quick_exit(0);  // fetches may be in flight
        }
    });
    every_ten.start(10000);
    return app.exec();
}
