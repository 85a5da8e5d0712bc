// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real start-up and shutdown path with feeds pointed at a server given on the command
// line, and closes the window when the parent test writes a line to its standard input.
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>

#include "foundation/settings/config_store.h"
#include "shell/app/run_app.h"

namespace {

void close_when_told() {
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [notifier] {
        notifier->setEnabled(false);
        std::printf("closing\n");
        std::fflush(stdout);
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(close_when_told)

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    nimbrel::AppEnvironment env;
    env.data_dir = argv[1];
    env.feeds.weather_url = argv[2];
    env.feeds.quake_feeds_url = argv[3];
    // The forecast is not what this probe is about: it fails at once on a closed port.
    env.feeds.forecast_url = "https://127.0.0.1:1/v1/forecast";
    env.feeds.warnings_url = "https://127.0.0.1:1/nws";
    env.feeds.air_quality_url = "https://127.0.0.1:1/v1/air-quality";
    env.feeds.http.ca_bundle = argv[4];
    env.feeds.http.timeout = std::chrono::seconds(12);
    nimbrel::ensure_data_dir(env.data_dir);
    return nimbrel::run_app(1, argv, std::move(env));
}
