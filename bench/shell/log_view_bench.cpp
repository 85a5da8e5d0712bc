// SPDX-License-Identifier: GPL-3.0-or-later
// The Logs tab over a large log, on a shown window (offscreen), each step with the repaint it
// causes:
//   --jumps MB    100 jumps of the scroll bar's handle to random lines, then typing a character
//                 and extending a selection by a line at random places, then scrolling up line
//                 by line across block edges: the median and the slowest step of each kind.
//   --append N    N lines logged one after another as fast as the window takes them: the
//                 window's memory before and after, and the time per line.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "feeds/http_client.h"
#include "foundation/platform/platform.h"
#include "foundation/settings/config_store.h"
#include "log_bench_support.h"
#include "shell/app/nimbrel_app.h"
#include "support/offline_environment.h"
#include "support/temp_dir.h"
#include "views/log_pager.h"
#include "views/logs_tab.h"

namespace {

using namespace nimbrel;
using bench::rss_mb;

NimbrelApp* open_window(const testing::TempDir& dir, std::size_t megabytes) {
    AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
    if (megabytes > 0) bench::write_sample_log(env.log_path(), megabytes);
    auto* window = new NimbrelApp(env);
    window->nb()->setCurrentWidget(window->tab_logs());
    window->resize(1220, 760);
    window->show();
    while (window->tab_logs()->pager()->loading()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The start-up fetches fail at once against the closed port; let their lines arrive.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window;
}

struct Steps {
    std::vector<double> ms;
    void print(const char* what) {
        std::sort(ms.begin(), ms.end());
        std::printf("%-58s median %6.2f ms  99%% %6.2f ms  slowest %6.2f ms  (%zu steps)\n", what,
                    ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back(), ms.size());
    }
};

// One step: what `act` does, with the events and the repaint it causes.
template <typename Act>
double timed(QPlainTextEdit* view, Act act) {
    QElapsedTimer clock;
    clock.start();
    act();
    QCoreApplication::sendPostedEvents();
    view->viewport()->repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void key(QPlainTextEdit* view, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
}

int jumps(std::size_t megabytes) {
    testing::TempDir dir;
    NimbrelApp* window = open_window(dir, megabytes);
    auto* view = window->findChild<QPlainTextEdit*>("log_text");
    auto* bar = window->findChild<QScrollBar*>("log_scroll");
    std::printf("%zu MB log, %zu lines in %zu blocks\n", megabytes,
                window->tab_logs()->pager()->total_lines(), window->tab_logs()->pager()->blocks());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anywhere(0, bar->maximum());

    Steps jump;
    for (int i = 0; i < 100; ++i) {
        const int line = anywhere(random);
        jump.ms.push_back(timed(view, [&] { bar->setSliderPosition(line); }));
    }
    jump.print("jump of the scroll bar's handle to a random line");

    Steps typing, selecting;
    for (int i = 0; i < 50; ++i) {
        bar->setSliderPosition(anywhere(random));
        QCoreApplication::processEvents();
        view->setTextCursor(view->cursorForPosition(QPoint(40, 40)));
        typing.ms.push_back(timed(view, [&] { key(view, Qt::Key_X, Qt::NoModifier, "x"); }));
        selecting.ms.push_back(timed(view, [&] { key(view, Qt::Key_Down, Qt::ShiftModifier); }));
    }
    typing.print("a character typed at a random place");
    selecting.print("a selection extended by a line at a random place");

    Steps scrolling;
    bar->setSliderPosition(bar->maximum() / 2);
    QCoreApplication::processEvents();
    for (int i = 0; i < 20000; ++i)
        scrolling.ms.push_back(
            timed(view, [&] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); }));
    scrolling.print("scrolling up a line (20,000 lines, across block edges)");
    std::fflush(stdout);
    std::quick_exit(0);
}

int append(int lines) {
    testing::TempDir dir;
    NimbrelApp* window = open_window(dir, 0);
    platform::release_free_memory();
    const double before = rss_mb();
    QElapsedTimer clock;
    clock.start();
    const QString line =
        "[2026-12-16 12:00:00 UTC] FETCH weather lat=37.7749 lon=-122.4194 label='SF Bay "
        "(Default)' #%1\n";
    for (int i = 0; i < lines; ++i) {
        window->tab_logs()->append_line(line.arg(i));
        if (i % 1000 == 999) QCoreApplication::processEvents();
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    QCoreApplication::processEvents();
    platform::release_free_memory();
    const double after = rss_mb();
    std::printf(
        "%d lines appended: %.1f us per line; memory %.1f MB before, %.1f MB after (%+.1f MB), "
        "%zu blocks, %zu in the view\n",
        lines, seconds * 1e6 / lines, before, after, after - before,
        window->tab_logs()->pager()->blocks(), window->tab_logs()->pager()->blocks_in_view());
    std::fflush(stdout);
    std::quick_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    platform::tune_allocator();  // as the program does
    http_global_init();
    QApplication app(argc, argv);
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "--jumps") return jumps(argc >= 3 ? std::stoul(argv[2]) : 100);
    if (mode == "--append") return append(argc >= 3 ? std::stoi(argv[2]) : 1000000);
    std::fprintf(stderr, "usage: log_view_bench --jumps MB | --append LINES\n");
    return 2;
}
