#include "logs_tab.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "log_view_text.h"
#include "widgets/console_text_view.h"
#include "widgets/controls.h"
#include "widgets/theme.h"

namespace nimbrel {

LogsTab::LogsTab(QWidget* parent) : QFrame(parent) {
    QGridLayout* grid = page_grid(this);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    log_text_ = new ConsoleTextView(this);
    log_text_->setObjectName("log_text");
    log_text_->setAccessibleName("Logs");
    log_text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(log_text_, 0, 0);
}

void LogsTab::load_file(const std::filesystem::path& path) {
    std::optional<QString> text = read_log_for_view(path);
    if (!text) return;
    log_text_->setPlainText(*text);
    scroll_to_end();
}

void LogsTab::append_line(const QString& line) {
    QTextCursor end(log_text_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(line);
    scroll_to_end();
}

void LogsTab::clear() {
    log_text_->clear();
}

QString LogsTab::text() const {
    // The raw text keeps characters that toPlainText() would rewrite (no-break spaces).
    return view_text_with_line_feeds(log_text_->document()->toRawText());
}

void LogsTab::scroll_to_end() {
    log_text_->verticalScrollBar()->setValue(log_text_->verticalScrollBar()->maximum());
}

}  // namespace nimbrel
