// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace nimbrel {

// A tooltip that shows the text as it is. Qt reads a tip that looks like markup as rich text,
// and a tip here often starts with the service's or the user's words; such a tip is escaped,
// every other tip is left as it is, so that it wraps and reads as before.
QString plain_tip(const QString& text);

}  // namespace nimbrel
