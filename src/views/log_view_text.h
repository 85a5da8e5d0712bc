#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// Lines per paragraph of the log view when the log file is loaded. A text document pays for
// every paragraph it holds (a million-line file took seconds), so loaded lines are grouped:
// inside a group they end in a line separator, which looks and copies the same.
inline constexpr int LOG_LINES_PER_PARAGRAPH = 128;

// Turns the log file's bytes into the view's text as they are read, chunk by chunk: byte
// sequences that are not valid UTF-8 are dropped; LF, CR and CRLF all end a line.
class LogViewTextBuilder {
  public:
    explicit LogViewTextBuilder(std::size_t expected_bytes = 0);
    void append(std::string_view bytes);
    QString finish();

  private:
    void decode(std::string_view bytes, bool last);
    void end_line();

    QString text_;
    qsizetype used_ = 0;
    std::string pending_;  // an incomplete sequence or a CR at a chunk's end
    int lines_in_paragraph_ = 0;
};

// The whole log file as the view's text; nullopt when it cannot be read.
std::optional<QString> read_log_for_view(const std::filesystem::path& path);

// Builds the view's text from bytes already in memory.
QString log_file_to_view_text(std::string_view bytes);

// The view's text with every line end as a line feed.
QString view_text_with_line_feeds(QString raw);

}  // namespace nimbrel
