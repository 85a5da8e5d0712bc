// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nimbrel {

// Lines per paragraph of the log view for text it loads. A text document pays for every
// paragraph it holds, so loaded lines are grouped: inside a group they end in a line separator,
// which looks and copies the same. The last line end of a loaded text always ends a paragraph.
inline constexpr int LOG_LINES_PER_PARAGRAPH = 16;

// The character the view shows in place of one of the log's own, or 0 for one shown as it is.
// A text document takes the line and paragraph separators (and two noncharacters) for its own
// breaks, so the log's text would come back from it changed and its lines miscounted; control
// characters it shows as nothing at all. Each is shown as a symbol instead.
char16_t log_stand_in(char16_t c);

// The view's text for clean log text (valid UTF-8, line feeds only): line ends grouped into
// paragraphs, and the characters that stand in for others with their places and originals.
struct LogViewText {
    QString text;
    std::vector<std::pair<qsizetype, char16_t>> stand_ins;
};
LogViewText log_view_text(std::string_view clean);

// The clean text of a stretch of the view's text: every line end a line feed, the characters
// that stood in for others (at these places in the stretch) put back, UTF-8.
std::string clean_text_of_view(const QString& view_text,
                               const std::vector<std::pair<qsizetype, char16_t>>& stand_ins = {});

// The view's text with every line end as a line feed.
QString view_text_with_line_feeds(QString raw);

}  // namespace nimbrel
