// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>
#include <string>

#include "shell/app/tabs.h"

class QLabel;

namespace nimbrel {

class AppCore;
class LogSink;

// Connects the activity log to the window: each line to the Logs tab and the status line as the
// log sink hands it over, the notices that are no log line, and "Clear Log" and "Export Log".
class LogsLink : public QObject {
    Q_OBJECT

  public:
    LogsLink(AppCore& core, const Tabs& tabs, QLabel* status_line);
    ~LogsLink() override;

    // Says something in the status line that is no log line (a condition of this run, not an
    // event), until the next log line, and keeps it in the status line's tooltip.
    void show_lasting_notice(const std::string& notice);
    void _clear_log();
    void _export_log();
    // An export asked for is written before the end, whatever it still waits for.
    void finish_export();

  private:
    void deliver_log_line(const std::string& line, const std::string& message);
    void show_status(const std::string& message);
    void _write_log_export(const QString& path);

    AppCore& core_;
    Tabs tabs_;
    QLabel* status_line_;
    // Held for the detaching at the end, when the owners may be gone already.
    std::shared_ptr<LogSink> sink_;
};

}  // namespace nimbrel
