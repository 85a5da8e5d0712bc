// SPDX-License-Identifier: GPL-3.0-or-later
#include "steady_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

namespace nimbrel {

// Measures the sample once, keeps the size in hint_ and returns it for both hints, whatever the
// text. changeEvent measures again when font, style or margins change. Painting fills the ground
// before the base class draws.
SteadyLabel::SteadyLabel(const QString& text, const QString& sample, QWidget* parent)
    : ElidingLabel(parent), sample_(sample) {
    setText(text);
    // Ignored makes layouts disregard the hint's width, so the explicit minimum width below keeps
    // the sample's room.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    hint_ = measured();
    setMinimumWidth(hint_.width());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize SteadyLabel::sizeHint() const {
    return hint_;
}

QSize SteadyLabel::minimumSizeHint() const {
    return hint_;
}

void SteadyLabel::changeEvent(QEvent* event) {
    ElidingLabel::changeEvent(event);
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::StyleChange ||
        type == QEvent::ContentsRectChange) {
        const QSize now = measured();
        if (now == hint_) return;
        hint_ = now;
        setMinimumWidth(hint_.width());
        updateGeometry();
    }
}

void SteadyLabel::paintEvent(QPaintEvent* event) {
    // With WA_OpaquePaintEvent set, Qt clears nothing first; unfilled pixels could show stale
    // content.
    QPainter(this).fillRect(event->rect(), palette().window());
    ElidingLabel::paintEvent(event);
}

QSize SteadyLabel::measured() const {
    // As a label measures one line of plain text: the text's box, the margin on each side and the
    // frame's (or the style sheet's) contents margins.
    const QSize text =
        fontMetrics()
            .boundingRect(QRect(0, 0, 2000, 2000), static_cast<int>(alignment()), sample_)
            .size();
    const QMargins frame = contentsMargins();
    // With margin 2 and a frame of 1 per side, a 50x16 text gives 56x22.
    return text + QSize(2 * margin() + frame.left() + frame.right(),
                        2 * margin() + frame.top() + frame.bottom());
}

}  // namespace nimbrel
