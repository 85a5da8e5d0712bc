// SPDX-License-Identifier: GPL-3.0-or-later
#include "eliding_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "plain_tip.h"

namespace nimbrel {

// Draws one line of text, shortened at its end when the room is too narrow. Painting and hovering
// both ask elided(), which measures the current text, font and width afresh, so the tooltip agrees
// with what is drawn and a resize leaves nothing stale to update.
ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

QRect ElidingLabel::text_room() const {
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

// A text exactly as wide as the room isn't cut.
bool ElidingLabel::elided() const {
    return fontMetrics().horizontalAdvance(text()) > text_room().width();
}

bool ElidingLabel::event(QEvent* event) {
    // The whole text on hover where it is cut, above a tooltip of its own.
    if (event->type() == QEvent::ToolTip && elided()) {
        auto* help = static_cast<QHelpEvent*>(event);
        // A tooltip equal to the text is shown once rather than twice.
        const QString own = toolTip();
        QToolTip::showText(help->globalPos(),
                           plain_tip(own.isEmpty() || own == text() ? text() : text() + "\n" + own),
                           this);
        return true;
    }
    return QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    if (!elided()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect room = text_room();
    QPainter painter(this);
    style()->drawItemText(
        &painter, room, static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
        palette(), isEnabled(), fontMetrics().elidedText(text(), Qt::ElideRight, room.width()),
        foregroundRole());
}

}  // namespace nimbrel
