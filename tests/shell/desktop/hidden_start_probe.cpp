// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program as "--hidden" does, on the data folder given and with its feeds offline,
// prints whether the window is on view and whether the tray is there, and closes the window.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "shell/app/nimbrel_app.h"
#include "shell/app/run_app.h"
#include "shell/desktop/tray.h"
#include "support/offline_environment.h"

namespace {

void report_once_started() {
    QTimer::singleShot(500, qApp, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<nimbrel::NimbrelApp*>(w);
            if (window == nullptr) continue;
            std::printf("visible=%d tray=%d\n", window->isVisible() ? 1 : 0,
                        window->tray()->present() ? 1 : 0);
            std::fflush(stdout);
            window->close();
        }
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(report_once_started)

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    return nimbrel::run_app(1, argv, nimbrel::testing::offline_environment(argv[1]), true);
}
