// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "feeds/fetcher.h"
#include "foundation/archive/archive.h"
#include "foundation/log/log_store.h"
#include "foundation/platform/autostart.h"
#include "foundation/settings/config_store.h"
#include "foundation/text/values.h"
#include "shell/desktop/desktop_opener.h"
#include "shell/desktop/notifier.h"
#include "widgets/dialogs.h"

namespace nimbrel {

// What the window reaches outside itself. The defaults are the production values; tests swap
// in a local server, a temporary data folder, scripted dialogs and a clock of their own.
struct AppEnvironment {
    FeedEndpoints feeds;
    std::filesystem::path data_dir = DATA_DIR;
    std::shared_ptr<Dialogs> dialogs = std::make_shared<QtDialogs>();
    // Hands a folder to the desktop's file browser, or a web page to its browser; returns an
    // error description, empty on success.
    std::function<QString(const QString& target)> open_on_desktop = nimbrel::open_on_desktop;
    // Makes the notifier that tells the desktop of new alerts.
    std::function<Notifier*(QObject* parent)> make_notifier = make_desktop_notifier;
    // The wall clock: what the operations clock shows and what the refresh schedule counts by.
    std::function<TimePoint()> clock = utc_now;
    // Bytes of log text per block of the Logs tab's store; tests use small blocks.
    std::size_t log_block_bytes = LOG_BLOCK_BYTES;
    // Holds back the reading of a large log file's earlier part until opened; none: no wait.
    // Tests act while that reading is under way.
    std::shared_ptr<ReadGate> log_read_gate;
    // Milliseconds between looks for the desktop's tray, which may come and go.
    int tray_check_ms = 2000;
    // Where the desktop session finds the programs it starts; empty where there is none.
    std::filesystem::path autostart_dir =
        autostart_folder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // What the autostart entry starts; empty: this program's own file.
    std::string program_path;
    // How long a store the archive could not write waits before it is tried again.
    std::chrono::milliseconds archive_retry = std::chrono::minutes(1);
    // How long after a new earthquake result the one it replaced is let go (past the frame that
    // shows the new one); benchmarks, which draw each frame at once, let go in the pause between
    // two results.
    std::chrono::milliseconds let_go_after = std::chrono::milliseconds(100);

    std::filesystem::path config_path() const { return data_file(data_dir, CONFIG_FILE_NAME); }
    std::filesystem::path log_path() const { return data_file(data_dir, LOG_FILE_NAME); }
    std::filesystem::path notified_path() const { return data_file(data_dir, NOTIFIED_FILE_NAME); }
    std::filesystem::path archive_path() const { return data_file(data_dir, ARCHIVE_FILE_NAME); }
};

}  // namespace nimbrel
