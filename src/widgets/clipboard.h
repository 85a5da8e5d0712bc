// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace nimbrel {

// Puts the text on the clipboard in place of whatever was there (its other formats too).
void copy_to_clipboard(const QString& text);

}  // namespace nimbrel
