// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_view_text.h"

#include <QString>

namespace nimbrel {

namespace {

// The text's UTF-16 units, written in place.
std::pair<char16_t*, char16_t*> units_of(QString& text) {
    // The non-const data() detaches a shared string first, so writes through these pointers leave
    // the caller's copy untouched.
    char16_t* const first = reinterpret_cast<char16_t*>(text.data());
    return {first, first + text.size()};
}

}  // namespace

LogViewText log_view_text(std::string_view clean) {
    LogViewText view{QString::fromUtf8(clean.data(), static_cast<qsizetype>(clean.size())), {}};
    const auto [first, end] = units_of(view.text);
    // Marking happens inside the existing buffer, so the text keeps its length in UTF-16 units.
    view.stand_ins = mark_log_view_text(first, end);
    return view;
}

std::string clean_text_of_view(const QString& view_text, const std::vector<StandIn>& stand_ins) {
    QString text = view_text;
    const auto [first, end] = units_of(text);
    unmark_log_view_text(first, end, stand_ins);
    return text.toStdString();
}

QString view_text_with_line_feeds(QString raw) {
    const auto [first, end] = units_of(raw);
    unmark_log_view_text(first, end, {});
    return raw;
}

}  // namespace nimbrel
