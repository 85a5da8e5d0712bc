#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace nimbrel {

// Lines per paragraph of the log view for text it loads. A text document pays for every
// paragraph it holds, so loaded lines are grouped: inside a group they end in a line separator,
// which looks and copies the same. The last line end of a loaded text always ends a paragraph.
inline constexpr int LOG_LINES_PER_PARAGRAPH = 16;

// The view's text for clean log text (valid UTF-8, line feeds only).
QString log_view_text(std::string_view clean);

// The clean text of a stretch of the view's text: every line end a line feed, UTF-8.
std::string clean_text_of_view(const QString& view_text);

// The view's text with every line end as a line feed.
QString view_text_with_line_feeds(QString raw);

}  // namespace nimbrel
