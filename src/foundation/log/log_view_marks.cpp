// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/log_view_marks.h"

#include <algorithm>

namespace nimbrel {

// Symbols that the monospace fonts of a usual desktop carry (DejaVu Sans Mono among them);
// the control pictures (U+2400 on) are missing from most.
char16_t log_stand_in(char16_t c) {
    constexpr char16_t CONTROL = u'\u25AF';    // WHITE VERTICAL RECTANGLE
    constexpr char16_t NEW_LINE = u'\u21B5';   // DOWNWARDS ARROW WITH CORNER LEFTWARDS
    constexpr char16_t PARAGRAPH = u'\u00B6';  // PILCROW SIGN
    if (c < 0x20) return c == u'\t' || c == u'\n' ? 0 : CONTROL;
    if (c < 0x7F) return 0;
    switch (c) {
        case 0x7F:
            return CONTROL;
        case 0x85:  // NEXT LINE
        case LINE_SEPARATOR:
            return NEW_LINE;
        case PARAGRAPH_SEPARATOR:
            return PARAGRAPH;
        case 0xFDD0:  // the document's own marks of a frame's start and end
        case 0xFDD1:
            return u'\uFFFD';
        default:
            return 0;
    }
}

std::vector<StandIn> mark_log_view_text(char16_t* first, char16_t* end) {
    std::vector<StandIn> stand_ins;
    int in_paragraph = 0;
    for (char16_t* c = first; c != end; ++c) {
        if (*c == u'\n') {
            if (++in_paragraph == LOG_LINES_PER_PARAGRAPH)
                in_paragraph = 0;
            else
                *c = LINE_SEPARATOR;
        } else if (const char16_t shown = log_stand_in(*c)) {
            stand_ins.emplace_back(c - first, *c);
            *c = shown;
        }
    }
    if (first != end && end[-1] == LINE_SEPARATOR) end[-1] = u'\n';
    return stand_ins;
}

void unmark_log_view_text(char16_t* first, char16_t* end, const std::vector<StandIn>& stand_ins) {
    // The view's own line ends first: the characters put back may be separators themselves.
    std::replace(first, end, PARAGRAPH_SEPARATOR, u'\n');
    std::replace(first, end, LINE_SEPARATOR, u'\n');
    for (const auto& [at, original] : stand_ins)
        if (at >= 0 && at < end - first) first[at] = original;
}

}  // namespace nimbrel
