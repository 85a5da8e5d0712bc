// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/logs/logs_link.h"

#include <QApplication>
#include <QLabel>

#include "shell/app/app_core.h"
#include "shell/archive/archive_watch.h"
#include "views/log_pager.h"
#include "views/logs_tab.h"
#include "widgets/dialogs.h"
#include "widgets/log_sink.h"
#include "widgets/plain_tip.h"
#include "widgets/qt_text.h"

namespace nimbrel {

namespace {

// Carries logged lines to the Logs tab and the window's status line, and runs the clearing and
// export of that tab's text. The constructor attaches a callback to the shared sink and the
// destructor detaches it, so lines arrive only in between. Archive notices skip the log and go to
// the status line and its tooltip. An export picks its path first, then writes from a pager
// callback once the text is whole.
constexpr int STATUS_MAX_CODE_POINTS = 80;

}  // namespace

LogsLink::LogsLink(AppCore& core, const Tabs& tabs, QLabel* status_line)
    : QObject(tabs.window),
      core_(core),
      tabs_(tabs),
      status_line_(status_line),
      sink_(core.log_sink()) {
    sink_->attach(this, [this](const std::string& line, const std::string& message) {
        deliver_log_line(line, message);
    });
    connect(&core.archive_watch(), &ArchiveWatch::notice, this, &LogsLink::show_lasting_notice);
}

LogsLink::~LogsLink() {
    // The sink is shared and may outlive this object, while its callback holds a bare `this`.
    sink_->detach();
}

void LogsLink::deliver_log_line(const std::string& line, const std::string& message) {
    tabs_.logs->append_line(qtext(line));
    show_status(message);
}

void LogsLink::show_status(const std::string& message) {
    // Cut by code points, not UTF-16 units, so no surrogate pair is split: a message of 100 emoji
    // shows the first 80 whole.
    const QList<uint> code_points = qtext(message).toUcs4();
    const QList<uint> shown = code_points.mid(0, STATUS_MAX_CODE_POINTS);
    status_line_->setText(
        "EOC STATUS: " +
        QString::fromUcs4(reinterpret_cast<const char32_t*>(shown.data()), shown.size()));
}

void LogsLink::show_lasting_notice(const std::string& notice) {
    show_status(notice);
    // The next log line takes the status line; the notice stays on hand where it was.
    status_line_->setToolTip(plain_tip(qtext(notice)));
}

void LogsLink::_clear_log() {
    if (!core_.env().dialogs->question(
            tabs_.window, "Clear Log",
            "Clear the in-app log view? (File log will remain unless you delete it)"))
        return;
    tabs_.logs->clear();
    // Logged after the clearing, or the line would be wiped with the rest.
    core_.log("LOG cleared (view)");
}

void LogsLink::_export_log() {
    const QString path = core_.env().dialogs->save_file(
        tabs_.window, "Export Log", "log",
        {"Log files (*.log)", "Text files (*.txt)", "All files (*.*)"}, {});
    if (path.isEmpty()) return;
    // The earlier part of a large log may still be being read: the window goes on meanwhile,
    // with a busy cursor, and the export is written once the text is whole.
    LogPager* pager = tabs_.logs->pager();
    const bool busy = pager->loading();
    if (busy) QApplication::setOverrideCursor(Qt::BusyCursor);
    // `busy` is copied because loading may be over when this runs. Qt stacks override cursors, so
    // only one pushed here is popped.
    pager->when_whole([this, path, busy] {
        if (busy) QApplication::restoreOverrideCursor();
        _write_log_export(path);
    });
}

void LogsLink::finish_export() {
    tabs_.logs->pager()->complete_waiting();
}

void LogsLink::_write_log_export(const QString& path) {
    if (!write_chosen_file(*core_.env().dialogs, tabs_.window, path, tabs_.logs->text() + "\n",
                           "Export Failed"))
        return;
    core_.log("EXPORT log -> " + path.toStdString());
}

}  // namespace nimbrel
