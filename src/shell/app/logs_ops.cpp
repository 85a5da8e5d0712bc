// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLabel>

#include "shell/app/nimbrel_app.h"
#include "views/log_pager.h"
#include "views/logs_tab.h"
#include "widgets/qt_text.h"

namespace nimbrel {

namespace {

constexpr int STATUS_MAX_CODE_POINTS = 80;

}  // namespace

QWidget* NimbrelApp::_build_logs_tab() {
    tab_logs_ = new LogsTab(nb_, env_.log_block_bytes, env_.log_read_gate);
    tab_logs_->load_file(env_.log_path());
    return tab_logs_;
}

void NimbrelApp::deliver_log_line(const std::string& line, const std::string& message) {
    tab_logs_->append_line(qtext(line));
    show_status(message);
}

void NimbrelApp::show_status(const std::string& message) {
    const QList<uint> code_points = qtext(message).toUcs4();
    const QList<uint> shown = code_points.mid(0, STATUS_MAX_CODE_POINTS);
    status_line_->setText(
        "EOC STATUS: " +
        QString::fromUcs4(reinterpret_cast<const char32_t*>(shown.data()), shown.size()));
}

void NimbrelApp::show_lasting_notice(const std::string& notice) {
    show_status(notice);
    // The next log line takes the status line; the notice stays on hand where it was.
    status_line_->setToolTip(qtext(notice));
}

void NimbrelApp::_clear_log() {
    if (!env_.dialogs->question(
            this, "Clear Log",
            "Clear the in-app log view? (File log will remain unless you delete it)"))
        return;
    tab_logs_->clear();
    log("LOG cleared (view)");
}

void NimbrelApp::_export_log() {
    const QString path = env_.dialogs->save_file(
        this, "Export Log", "log", {"Log files (*.log)", "Text files (*.txt)", "All files (*.*)"});
    if (path.isEmpty()) return;
    // The earlier part of a large log may still be being read: the window goes on meanwhile,
    // with a busy cursor, and the export is written once the text is whole.
    LogPager* pager = tab_logs_->pager();
    const bool busy = pager->loading();
    if (busy) QApplication::setOverrideCursor(Qt::BusyCursor);
    pager->when_whole([this, path, busy] {
        if (busy) QApplication::restoreOverrideCursor();
        _write_log_export(path);
    });
}

void NimbrelApp::_write_log_export(const QString& path) {
    if (!write_chosen_file(path, tab_logs_->text() + "\n", "Export Failed")) return;
    log("EXPORT log -> " + path.toStdString());
}

}  // namespace nimbrel
