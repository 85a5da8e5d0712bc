// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace nimbrel {

// The core's UTF-8 text as Qt's.
inline QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}
inline QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace nimbrel
