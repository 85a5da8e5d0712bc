// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_tip.h"

#include <QTextDocument>

namespace nimbrel {

// Turns text that Qt would guess is markup into escaped HTML that still wraps.
QString plain_tip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace nimbrel
