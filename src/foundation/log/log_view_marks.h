// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace nimbrel {

// Lines per paragraph of the log view for text it loads. A text document pays for every
// paragraph it holds, so loaded lines are grouped: inside a group they end in a line separator,
// which looks and copies the same. The last line end of a loaded text always ends a paragraph.
inline constexpr int LOG_LINES_PER_PARAGRAPH = 16;

// A text document's own line and paragraph breaks.
inline constexpr char16_t LINE_SEPARATOR = u'\u2028';
inline constexpr char16_t PARAGRAPH_SEPARATOR = u'\u2029';

// The character the view shows in place of one of the log's own, or 0 for one shown as it is.
// A text document takes the line and paragraph separators (and two noncharacters) for its own
// breaks, so the log's text would come back from it changed and its lines miscounted; control
// characters it shows as nothing at all. Each is shown as a symbol instead.
char16_t log_stand_in(char16_t c);

// A character shown in place of another: where in the text, and the original.
using StandIn = std::pair<std::ptrdiff_t, char16_t>;

// Marks clean log text in UTF-16 (line feeds only) for the view, in place: line ends grouped
// into paragraphs and the characters that cannot be shown as they are replaced by stand-ins.
// Returns what was replaced, in order.
std::vector<StandIn> mark_log_view_text(char16_t* first, char16_t* end);

// The other way: every line and paragraph separator a line feed, then the originals put back.
void unmark_log_view_text(char16_t* first, char16_t* end, const std::vector<StandIn>& stand_ins);

}  // namespace nimbrel
