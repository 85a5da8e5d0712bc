// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log/log_view_marks.h"

namespace nimbrel {

// The view's text for clean log text (valid UTF-8, line feeds only): line ends grouped into
// paragraphs, and the characters that stand in for others with their places and originals.
struct LogViewText {
    QString text;
    std::vector<StandIn> stand_ins;
};
LogViewText log_view_text(std::string_view clean);

// The clean text of a stretch of the view's text: every line end a line feed, the characters
// that stood in for others (at these places in the stretch) put back, UTF-8.
std::string clean_text_of_view(const QString& view_text,
                               const std::vector<StandIn>& stand_ins = {});

// The view's text with every line end as a line feed.
QString view_text_with_line_feeds(QString raw);

}  // namespace nimbrel
