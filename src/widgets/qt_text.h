// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace nimbrel {

// The core's UTF-8 text as Qt's.
inline QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace nimbrel
