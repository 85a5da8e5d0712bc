// SPDX-License-Identifier: GPL-3.0-or-later
// What the largest message the alert server may send costs: a CAP message of 1 MiB whose area is
// one polygon of 100,000 points, read and its point test made (on a fetch worker, never the UI
// thread), beside a repaint of the whole window for reference. Meant for a real X display
// (scripts/bench runs it on Xvfb).
#include <QApplication>
#include <cmath>
#include <numbers>

#include "bench_support.h"
#include "feeds/cap_reader.h"
#include "feeds/http_client.h"
#include "foundation/platform/platform.h"
#include "shell/app/nimbrel_app.h"
#include "support/fixtures.h"
#include "support/offline_environment.h"
#include "support/temp_dir.h"

namespace {

using namespace nimbrel;

constexpr int POLYGON_POINTS = 100'000;

// The Berlin gusts message with its polygon replaced by a ring of POLYGON_POINTS points around
// the city, each written as the issuers write theirs: up to 1 MiB in all.
const std::string& large_message() {
    static const std::string text = [] {
        std::string message = testing::fixture("cap_berlin_gusts.xml");
        std::string ring;
        ring.reserve(std::size_t{1} << 20);
        char point[32];
        for (int i = 0; i <= POLYGON_POINTS; ++i) {
            const double turn = 2 * std::numbers::pi * (i % POLYGON_POINTS) / POLYGON_POINTS;
            std::snprintf(point, sizeof point, "%.1f,%.1f ", 52.5 + 0.4 * std::sin(turn),
                          13.4 + 0.6 * std::cos(turn));
            ring += point;
        }
        const std::size_t open = message.find("<polygon>") + 9;
        const std::size_t close = message.find("</polygon>");
        message.replace(open, close - open, ring);
        // Only the first info keeps a polygon: the message stays within the limit.
        const std::size_t second = message.find("<polygon>", open + ring.size());
        if (second != std::string::npos)
            message.erase(second, message.find("</polygon>", second) + 10 - second);
        if (message.size() > CAP_MAX_BYTES) std::abort();
        return message;
    }();
    return text;
}

NimbrelApp& window() {
    static testing::TempDir dir;
    static NimbrelApp* app = [] {
        auto* w = new NimbrelApp(testing::offline_environment(dir / ".Nimbrel"));
        w->show();
        QCoreApplication::processEvents();
        return w;
    }();
    return *app;
}

void window_frame(benchmark::State& state) {
    NimbrelApp& app = window();
    for (auto _ : state) app.repaint();
}

void cap_read_and_point_test(benchmark::State& state) {
    const std::string& text = large_message();
    for (auto _ : state) {
        std::string why;
        const std::optional<CapMessage> message = read_cap(text, why);
        if (!message) state.SkipWithError(why.c_str());
        const CapInfo* info = message ? info_in_language(*message, "de-DE") : nullptr;
        benchmark::DoNotOptimize(info != nullptr && covers(*info, {52.52, 13.405}));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

BENCHMARK(window_frame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cap_read_and_point_test)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    platform::tune_allocator();  // as the program does
    http_global_init();
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    bench::run_all(argc, argv);
    std::quick_exit(0);  // the start-up fetches may still be failing on their workers
}
