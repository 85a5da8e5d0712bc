#include "log_view_text.h"

namespace nimbrel {

QString log_view_text(std::string_view clean) {
    QString text = QString::fromUtf8(clean.data(), static_cast<qsizetype>(clean.size()));
    char16_t* const first = reinterpret_cast<char16_t*>(text.data());
    char16_t* const end = first + text.size();
    int in_paragraph = 0;
    for (char16_t* c = first; c != end; ++c) {
        if (*c != u'\n') continue;
        if (++in_paragraph == LOG_LINES_PER_PARAGRAPH)
            in_paragraph = 0;
        else
            *c = QChar::LineSeparator;
    }
    if (text.endsWith(QChar::LineSeparator)) text.back() = u'\n';
    return text;
}

std::string clean_text_of_view(const QString& view_text) {
    return view_text_with_line_feeds(view_text).toStdString();
}

QString view_text_with_line_feeds(QString raw) {
    raw.replace(QChar::ParagraphSeparator, QChar('\n'));
    raw.replace(QChar::LineSeparator, QChar('\n'));
    return raw;
}

}  // namespace nimbrel
