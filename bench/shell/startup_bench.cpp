// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up with a large log file: time from constructing the window to its first painted frame,
// the process's peak memory, and its memory once the whole file has been read and packed, for
// log files of 0, 10, 100 and 1,000 MB. Each size runs in a fresh child process so that peak
// memory is its own. Also: the start to the first frame with nine places stored beside the
// watched one against none; the start with a year's archive (ten places, 2.6 million readings,
// a year of events) against none, to the first frame and to the frame that shows the last known
// state; the CPU the running window spends while idle (the clock ticks four times a second), and
// log lines per second from four threads.
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "feeds/http_client.h"
#include "foundation/archive/archive.h"
#include "foundation/platform/platform.h"
#include "foundation/settings/config_store.h"
#include "foundation/text/values.h"
#include "log_bench_support.h"
#include "shell/app/nimbrel_app.h"
#include "support/fixtures.h"
#include "support/offline_environment.h"
#include "support/temp_dir.h"
#include "views/log_pager.h"
#include "views/logs_tab.h"
#include "widgets/log_sink.h"
#include "year_archive.h"

namespace {

using namespace nimbrel;

using bench::peak_rss_mb;
using bench::rss_mb;
using bench::write_sample_log;

// Notes the first paint of the window or any of its widgets.
class FirstPaint : public QObject {
  public:
    // Watches every widget of `app` from now on.
    explicit FirstPaint(QApplication& app) {
        app.installEventFilter(this);
        clock.start();
    }
    QElapsedTimer clock;
    qint64 painted_ms = -1;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && painted_ms < 0) painted_ms = clock.elapsed();
        return false;
    }
};

int child(int argc, char** argv, std::size_t megabytes) {
    testing::TempDir dir;
    AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
    write_sample_log(env.log_path(), megabytes);
    const double rss_before = peak_rss_mb();

    http_global_init();
    QApplication app(argc, argv);
    FirstPaint probe(app);
    auto* window = new NimbrelApp(env);
    const qint64 constructed_ms = probe.clock.elapsed();
    window->nb()->setCurrentWidget(window->tab_logs());
    window->show();
    // Then until the whole file is read and packed, and a moment more.
    double peak_at_frame = 0;
    qint64 read_ms = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (probe.painted_ms < 0) return;
        if (peak_at_frame == 0) peak_at_frame = peak_rss_mb();
        const LogPager* log = window->tab_logs()->pager();
        if (read_ms < 0 && !log->loading()) read_ms = probe.clock.elapsed();
        if (read_ms < 0 || probe.clock.elapsed() < read_ms + 500) return;
        std::printf(
            "%6zu MB  construct %5lld ms  first frame %5lld ms  read whole %5lld ms  peak memory "
            "%6.1f MB (%.1f MB at the first frame, %.1f MB before the window)  after start "
            "%6.1f MB  (%zu lines in %zu blocks, packed %.1f MB)\n",
            megabytes, static_cast<long long>(constructed_ms),
            static_cast<long long>(probe.painted_ms), static_cast<long long>(read_ms),
            peak_rss_mb(), peak_at_frame, rss_before, rss_mb(), log->total_lines(), log->blocks(),
            static_cast<double>(log->packed_bytes()) / 1e6);
        std::fflush(stdout);
        std::filesystem::remove_all(dir.path());
        std::quick_exit(0);  // the start-up fetches may still be failing on their workers
    });
    poll.start(5);
    return app.exec();
}

// The start to the first painted frame, the Overview in front, with `places` places stored
// beside the watched one; printed as a bare number of milliseconds for the parent to read.
int places_child(int argc, char** argv, int places) {
    testing::TempDir dir;
    AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
    std::string list;
    for (int i = 0; i < places; ++i)
        list += (i ? ", " : "") + std::string(R"({"label": "Place )") + std::to_string(i + 1) +
                R"(", "lat": )" + std::to_string(-40 + 10 * i) + R"(, "lon": )" +
                std::to_string(-150 + 33 * i) + "}";
    testing::write_bytes(env.config_path(), R"({"places": [)" + list + "]}");
    http_global_init();
    QApplication app(argc, argv);
    FirstPaint probe(app);
    auto* window = new NimbrelApp(env);
    window->show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (probe.painted_ms < 0) return;
        std::printf("%lld\n", static_cast<long long>(probe.painted_ms));
        std::fflush(stdout);
        std::quick_exit(0);
    });
    poll.start(1);
    return app.exec();
}

// The start with the archive at `archive` (copied into the data folder) or with none: the first
// painted frame and the first frame after the last known state is shown, in milliseconds, as
// two numbers for the parent to read.
int archive_child(int argc, char** argv, const std::string& archive) {
    testing::TempDir dir;
    AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
    if (!archive.empty()) std::filesystem::copy_file(archive, env.archive_path());
    http_global_init();
    QApplication app(argc, argv);
    FirstPaint probe(app);
    auto* window = new NimbrelApp(env);
    window->show();
    auto* as_of = window->findChild<QWidget*>("ov_as_of");
    qint64 first = -1;
    bool marked = false;  // the last known state is on the widgets, its frame still to come
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const auto done = [&](qint64 shown) {
            std::printf("%lld %lld\n", static_cast<long long>(first),
                        static_cast<long long>(shown));
            std::fflush(stdout);
            std::quick_exit(0);
        };
        if (first < 0) {
            if (probe.painted_ms < 0) return;
            first = probe.painted_ms;
            // With no archive there is nothing more to show; with one, the first frame may
            // show it already.
            if (archive.empty() || !as_of->isHidden()) done(first);
        }
        if (!marked) {
            if (as_of->isHidden()) return;
            marked = true;
            probe.painted_ms = -1;  // the next paint shows it
            return;
        }
        if (probe.painted_ms >= 0) done(probe.painted_ms);
    });
    poll.start(1);
    return app.exec();
}

// Seven starts each with a year's archive and with none, taken in turn; the medians and ratios.
void archive_startup(const char* self) {
    testing::TempDir dir;
    const std::filesystem::path year = dir / ARCHIVE_FILE_NAME;
    bench::make_year_archive(year, utc_now());
    std::vector<double> first[2], shown[2];
    for (int round = 0; round < 7; ++round)
        for (int which = 0; which < 2; ++which) {
            QProcess run;
            run.start(self, {"--archive",
                             which == 0 ? QString("-") : QString::fromStdString(year.string())});
            run.waitForFinished(-1);
            const QStringList figures = QString(run.readAllStandardOutput()).split(' ');
            if (figures.size() != 2) continue;
            first[which].push_back(figures[0].toDouble());
            shown[which].push_back(figures[1].toDouble());
        }
    const auto median = [](std::vector<double> v) {
        std::ranges::sort(v);
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double none = median(first[0]), with = median(first[1]), known = median(shown[1]);
    std::printf(
        "start with a year's archive: first frame %.0f ms against %.0f ms with none (%.2fx); "
        "the last known state shown %.0f ms (%.2fx; at most 1.20x)\n",
        with, none, with / none, known, known / none);
}

// Seven starts each with none and with nine places beside the watched one, taken in turn so
// that the machine's drift falls on both alike; the medians and their ratio.
void places_startup(const char* self) {
    std::vector<double> times[2];
    for (int round = 0; round < 7; ++round)
        for (int which = 0; which < 2; ++which) {
            QProcess run;
            run.start(self, {"--places", which == 0 ? "0" : "9"});
            run.waitForFinished(-1);
            times[which].push_back(run.readAllStandardOutput().trimmed().toDouble());
        }
    const auto median = [](std::vector<double> v) {
        std::ranges::sort(v);
        return v[v.size() / 2];
    };
    const double none = median(times[0]), nine = median(times[1]);
    std::printf(
        "start to the first frame: no place beside %.0f ms, nine places %.0f ms "
        "(%.2fx, at most 1.10x)\n",
        none, nine, nine / none);
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The window left alone for `seconds` after a settling pause: its CPU time over that span.
int idle_child(int argc, char** argv, int seconds) {
    testing::TempDir dir;
    AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
    http_global_init();
    QApplication app(argc, argv);
    auto* window = new NimbrelApp(env);
    window->show();
    double start = 0;
    QTimer::singleShot(3000, [&start] { start = cpu_seconds(); });
    QTimer::singleShot(3000 + seconds * 1000, [&] {
        const double used = cpu_seconds() - start;
        std::printf("idle window, %d s: %.3f s of CPU = %.2f%% of one core\n", seconds, used,
                    100.0 * used / seconds);
        std::fflush(stdout);
        std::quick_exit(0);
    });
    return app.exec();
}

void log_throughput() {
    testing::TempDir dir;
    LogSink sink(dir / "nimbrel.log");
    constexpr int threads = 4, per_thread = 25000;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&sink] {
            for (int i = 0; i < per_thread; ++i)
                sink.log("FETCH weather lat=37.7749 lon=-122.4194 label='SF Bay (Default)'");
        });
    for (auto& w : workers) w.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("log from 4 threads (file append, no window): %.0f lines/s\n",
                threads * per_thread / seconds);
}

}  // namespace

int main(int argc, char** argv) {
    platform::tune_allocator();  // as the program does, in every child
    if (argc == 3 && std::string(argv[1]) == "--child") return child(1, argv, std::stoul(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "--idle")
        return idle_child(1, argv, std::stoi(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "--places")
        return places_child(1, argv, std::stoi(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "--archive")
        return archive_child(1, argv, argv[2] == std::string("-") ? "" : argv[2]);
    // The archive's figure alone.
    if (argc == 2 && std::string(argv[1]) == "--with-archive") {
        archive_startup(argv[0]);
        return 0;
    }

    std::printf("Start-up with a log file of each size (offscreen):\n");
    for (const char* size : {"0", "10", "100", "1000"}) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(argv[0], {"--child", size});
        run.waitForFinished(-1);
    }
    places_startup(argv[0]);
    archive_startup(argv[0]);
    QProcess idle;
    idle.setProcessChannelMode(QProcess::ForwardedChannels);
    // Twenty seconds hold eighty ticks of the clock: enough for the share, and the whole run
    // stays within minutes ("--idle 60" for a longer look).
    idle.start(argv[0], {"--idle", "20"});
    idle.waitForFinished(-1);
    log_throughput();
    return 0;
}
