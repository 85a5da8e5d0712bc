// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/run_app.h"

#include <QApplication>
#include <QIcon>
#include <QPointer>
#include <cstdio>
#include <cstdlib>

#include "feeds/fetch_worker.h"
#include "feeds/http_client.h"
#include "foundation/platform/platform.h"
#include "shell/app/nimbrel_app.h"
#include "shell/desktop/single_instance.h"
#include "shell/desktop/tray.h"
#include "widgets/program_icon.h"

namespace nimbrel {

int run_app(int argc, char** argv, AppEnvironment env, bool start_hidden) {
    platform::tune_allocator();
    http_global_init();
    // The options are read before (command_line.h); only the program name reaches Qt.
    int qt_argc = argc > 0 ? 1 : 0;
    int rc = 0;
    {
        QApplication app(qt_argc, argv);
        // Ties the window to its menu entry and the icon installed with it.
        QGuiApplication::setDesktopFileName("org.nimbrel.Nimbrel");
        QApplication::setWindowIcon(QIcon::fromTheme("org.nimbrel.Nimbrel", program_icon()));
        // The window's destruction ends the run: a window kept in the tray, or a box closed
        // while it is hidden, must not.
        QApplication::setQuitOnLastWindowClosed(false);
        SingleInstance instance(env.data_dir);
        if (instance.another_runs()) return 0;  // the running program has been asked forward
        QPointer<NimbrelApp> window = new NimbrelApp(std::move(env));
        if (!instance.listen_failure().isEmpty())
            window->show_lasting_notice("A later start cannot bring this window forward (" +
                                        instance.listen_failure().toStdString() + ")");
        QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
        QObject::connect(&instance, &SingleInstance::show_requested, window,
                         &NimbrelApp::_bring_forward);
        if (!start_hidden || !window->tray()->present()) window->show();
        rc = QApplication::exec();
        delete window.data();  // closing hides it; its deletion may still be pending
    }
    if (!join_finished_fetch_workers()) {
        // Fetches still running are abandoned: end now, before static destructors (and the
        // TLS library's clean-up) run under their feet.
        platform::end_process_now(rc);
    }
    return rc;
}

}  // namespace nimbrel
