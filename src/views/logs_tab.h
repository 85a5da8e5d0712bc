// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/log/log_store.h"

class QScrollBar;

namespace nimbrel {

class ConsoleTextView;
class LogPager;

// The Logs tab: the activity log view, loaded from the log file at start. The view holds only
// the blocks of the log near the screen (see LogPager); its scroll bar spans the whole log.
class LogsTab : public QFrame {
    Q_OBJECT

  public:
    // `read_gate`, when given, holds back the reading of a large file's earlier part (tests).
    explicit LogsTab(QWidget* parent = nullptr, std::size_t block_bytes = LOG_BLOCK_BYTES,
                     std::shared_ptr<ReadGate> read_gate = nullptr);

    // Shows the log file's lines; an unreadable or missing file leaves the view empty.
    void load_file(const std::filesystem::path& path);
    // Adds one whole line (with its line end) at the end and scrolls to it.
    void append_line(const QString& line);
    void clear();
    // The whole text, as UTF-8 with line feeds, as it is exported.
    std::string text();

    LogPager* pager() const { return pager_; }

  protected:
    // The lines logged while another tab was in front go into the view as it comes forward.
    bool event(QEvent* event) override;

  private:
    void follow_view();
    void scroll_bar_action(int action);

    ConsoleTextView* log_text_;
    QScrollBar* log_scroll_;
    LogPager* pager_;
};

}  // namespace nimbrel
