/*
 * Builds the log page and keeps it up to date. The view starts with the text read from the log
 * file, then deliver_log_line appends each new line and puts its message in the status line.
 * Clearing and exporting work on the view's text and not on the log file, so an export after a
 * clear holds only what arrived since. Both report through log().
 */
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "console_text_view.h"
#include "log_sink.h"
#include "log_view_text.h"
#include "nimbrel_app.h"
#include "theme.h"

namespace nimbrel {

namespace {

constexpr int STATUS_MAX_CODE_POINTS = 80;

void scroll_to_end(QPlainTextEdit* view) {
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
}

}  // namespace

void NimbrelApp::_build_logs_tab() {
    auto* grid = new QGridLayout(tab_logs);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    log_text = new ConsoleTextView(tab_logs);
    log_text->setObjectName("log_text");
    log_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(log_text, 0, 0);
    // Last, because it writes into log_text.
    load_log_file();
}

void NimbrelApp::load_log_file() {
    std::optional<QString> text = read_log_for_view(env_.log_path());
    // Without a text the view stays as it was.
    if (!text) return;
    log_text->setPlainText(*text);
    scroll_to_end(log_text);
}

void NimbrelApp::deliver_log_line(const std::string& line, const std::string& message) {
    // Each widget is checked by itself, so a missing one does not keep the line from the other.
    if (log_text != nullptr) {
        // A cursor of its own on the document leaves the user's cursor and selection in the view
        // alone.
        QTextCursor end(log_text->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QString::fromStdString(line));
        scroll_to_end(log_text);
    }
    if (status_line != nullptr) {
        // Cut by code points, not UTF-16 units, so no surrogate pair is split: 79 letters and an
        // emoji make 80 and stay whole.
        const QList<uint> code_points = QString::fromStdString(message).toUcs4();
        const QList<uint> shown = code_points.mid(0, STATUS_MAX_CODE_POINTS);
        status_line->setText(
            "EOC STATUS: " +
            QString::fromUcs4(reinterpret_cast<const char32_t*>(shown.data()), shown.size()));
    }
}

void NimbrelApp::_clear_log() {
    if (!env_.dialogs->question(
            this, "Clear Log",
            "Clear the in-app log view? (File log will remain unless you delete it)"))
        return;
    log_text->clear();
    // Logged after the clearing, so this line is not wiped with the rest.
    log("LOG cleared (view)");
}

void NimbrelApp::_export_log() {
    const QString path = env_.dialogs->save_file(
        this, "Export Log", "log", {"Log files (*.log)", "Text files (*.txt)", "All files (*.*)"});
    // An empty path means no file was chosen; nothing is written or logged.
    if (path.isEmpty()) return;
    // The raw text keeps characters that toPlainText() would rewrite (no-break spaces).
    const QByteArray text =
        (view_text_with_line_feeds(log_text->document()->toRawText()) + "\n").toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        file.write(text) != text.size() || !file.flush()) {
        env_.dialogs->error(this, "Export Failed", file.errorString());
        return;
    }
    file.close();
    // Closing can still fail, so the error is looked at once more before the export is logged as
    // done.
    if (file.error() != QFileDevice::NoError) {
        env_.dialogs->error(this, "Export Failed", file.errorString());
        return;
    }
    log("EXPORT log -> " + path.toStdString());
}

}  // namespace nimbrel
