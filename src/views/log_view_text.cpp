// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_view_text.h"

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
        case 0x85:    // NEXT LINE
        case 0x2028:  // LINE SEPARATOR
            return NEW_LINE;
        case 0x2029:
            return PARAGRAPH;
        case 0xFDD0:  // the document's own marks of a frame's start and end
        case 0xFDD1:
            return u'\uFFFD';
        default:
            return 0;
    }
}

LogViewText log_view_text(std::string_view clean) {
    LogViewText view{QString::fromUtf8(clean.data(), static_cast<qsizetype>(clean.size())), {}};
    char16_t* const first = reinterpret_cast<char16_t*>(view.text.data());
    char16_t* const end = first + view.text.size();
    int in_paragraph = 0;
    for (char16_t* c = first; c != end; ++c) {
        if (*c == u'\n') {
            if (++in_paragraph == LOG_LINES_PER_PARAGRAPH)
                in_paragraph = 0;
            else
                *c = QChar::LineSeparator;
        } else if (const char16_t shown = log_stand_in(*c)) {
            view.stand_ins.emplace_back(c - first, *c);
            *c = shown;
        }
    }
    if (view.text.endsWith(QChar::LineSeparator)) view.text.back() = u'\n';
    return view;
}

std::string clean_text_of_view(const QString& view_text,
                               const std::vector<std::pair<qsizetype, char16_t>>& stand_ins) {
    // The view's own line ends first: the characters put back may be separators themselves.
    QString text = view_text_with_line_feeds(view_text);
    for (const auto& [at, original] : stand_ins)
        if (at >= 0 && at < text.size()) text[at] = QChar(original);
    return text.toStdString();
}

QString view_text_with_line_feeds(QString raw) {
    raw.replace(QChar::ParagraphSeparator, QChar('\n'));
    raw.replace(QChar::LineSeparator, QChar('\n'));
    return raw;
}

}  // namespace nimbrel
