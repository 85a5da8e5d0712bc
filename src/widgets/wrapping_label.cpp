// SPDX-License-Identifier: GPL-3.0-or-later
#include "wrapping_label.h"

#include <QResizeEvent>
#include <QShowEvent>

namespace nimbrel {

WrappingLabel::WrappingLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    set_text(text);
}

void WrappingLabel::set_text(const QString& text) {
    // The same text needs no new height: measuring it lays the text out anew.
    if (text == this->text() && text == accessibleName()) return;
    setText(text);
    setAccessibleName(text);
    fit_height();
}

void WrappingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) fit_height();
}

void WrappingLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (height_stale_) fit_height();
}

void WrappingLabel::fit_height() {
    // Out of sight (on a page behind another tab) it is measured once shown: measuring lays the
    // text out anew, and the Overview's lines take a new text with every result.
    height_stale_ = !isVisible();
    if (height_stale_) return;
    // The width settles first (the columns share the window's width), so this converges.
    const int needed = heightForWidth(width());
    if (needed > 0 && needed != minimumHeight()) setMinimumHeight(needed);
}

}  // namespace nimbrel
