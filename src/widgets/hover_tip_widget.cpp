// SPDX-License-Identifier: GPL-3.0-or-later
#include "hover_tip_widget.h"

#include <QHelpEvent>
#include <QToolTip>

#include "plain_tip.h"

namespace nimbrel {

// Tooltip events are reported as handled even when tip_at() has nothing to tell; hiding then keeps
// an earlier tip from lingering over an empty spot.
bool HoverTipWidget::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    if (const QString tip = tip_at(help->pos()); !tip.isEmpty())
        QToolTip::showText(help->globalPos(), plain_tip(tip), this);
    else
        QToolTip::hideText();
    return true;
}

}  // namespace nimbrel
