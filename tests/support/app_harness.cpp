// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_harness.h"

#include <QTest>
#include <thread>

#include "feeds/fetch_worker.h"
#include "foundation/settings/config_store.h"
#include "offline_environment.h"

namespace nimbrel::testing {

AppHarness::AppHarness() {
    env = offline_environment(dir_.path() / ".Nimbrel");
    env.dialogs = dialogs;
}

AppHarness::~AppHarness() {
    delete app_.data();
    // Workers hold only shared state, but a test process should not end under them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (fetch_workers_in_flight() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A worker that hangs fails the test that left it, not a later one.
    if (!join_finished_fetch_workers())
        QTest::qFail("a fetch worker was still running 5 s after the test", __FILE__, __LINE__);
}

NimbrelApp* AppHarness::start() {
    app_ = new NimbrelApp(env);
    return app_.data();
}

bool AppHarness::settle() {
    return QTest::qWaitFor([this] { return count_logged("ERROR ") >= 4; }, 3000);
}

bool AppHarness::deliver(ResultMessage message) {
    // Every result the pump handles writes exactly one OK or ERROR line.
    const int before = count_logged("OK ") + count_logged("ERROR ");
    app_->core().feeds().queue()->put(std::move(message));
    return QTest::qWaitFor(
        [this, before] { return count_logged("OK ") + count_logged("ERROR ") > before; }, 2000);
}

QStringList AppHarness::log_lines() const {
    auto text = read_file(env.log_path()).value_or("");
    QStringList lines = QString::fromStdString(text).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

int AppHarness::count_logged(const QString& prefix) const {
    int n = 0;
    for (const QString& line : log_lines())
        if (line.section("] ", 1).startsWith(prefix)) ++n;
    return n;
}

std::string AppHarness::config_text() const {
    if (app_) app_->core().saves().finish();  // saves are written off the UI thread
    return read_file(env.config_path()).value_or("<missing>");
}

}  // namespace nimbrel::testing
