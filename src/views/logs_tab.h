#pragma once

#include <QFrame>
#include <filesystem>

namespace nimbrel {

class ConsoleTextView;

// The Logs tab: the activity log view, loaded from the log file at start.
class LogsTab : public QFrame {
  public:
    explicit LogsTab(QWidget* parent = nullptr);

    // Shows the log file's lines; an unreadable or missing file leaves the view empty.
    void load_file(const std::filesystem::path& path);
    // Adds one whole line (with its line end) at the end and scrolls to it.
    void append_line(const QString& line);
    void clear();
    // The view's text with line feeds, as it is exported.
    QString text() const;

  private:
    void scroll_to_end();

    ConsoleTextView* log_text_;
};

}  // namespace nimbrel
