// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_boundary.h"

#include <QEvent>
#include <QLayout>

namespace nimbrel {

LayoutBoundary::LayoutBoundary(QWidget* parent) : QFrame(parent), content_(new QFrame(this)) {}

QSize LayoutBoundary::sizeHint() const {
    return content_->sizeHint();
}

QSize LayoutBoundary::minimumSizeHint() const {
    return content_->minimumSizeHint();
}

bool LayoutBoundary::hasHeightForWidth() const {
    return content_->hasHeightForWidth();
}

int LayoutBoundary::heightForWidth(int width) const {
    return content_->heightForWidth(width);
}

bool LayoutBoundary::event(QEvent* event) {
    // The content has laid itself out already; the widgets around need to hear of it only when
    // the room it asks for changed.
    if (event->type() == QEvent::LayoutRequest) {
        const QSize hint = sizeHint();
        const QSize minimum = minimumSizeHint();
        if (hint != told_hint_ || minimum != told_minimum_) {
            told_hint_ = hint;
            told_minimum_ = minimum;
            updateGeometry();
        }
        return true;
    }
    return QFrame::event(event);
}

void LayoutBoundary::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    content_->setGeometry(rect());
}

}  // namespace nimbrel
