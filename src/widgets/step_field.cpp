// SPDX-License-Identifier: GPL-3.0-or-later
#include "step_field.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <cmath>

#include "controls.h"
#include "foundation/text/number_text.h"
#include "qt_text.h"
#include "theme.h"

namespace nimbrel {

// Keeps numbers as plain text in the spin box's line edit and reads them only when asked. A step
// goes from stepBy() through number_in_field() and this parser, then back through set_text(),
// after which stepped() is emitted. Since validate() accepts everything, whoever reads the text
// must expect it to hold no number. Painting and size hints are independent of that value.
std::optional<double> read_decimal_field(const QString& text) {
    return parse_decimal(text.trimmed().toStdString());
}

// Empty when the text holds no number or cut_to_whole() gives none.
std::optional<std::int64_t> read_whole_field(const QString& text) {
    const std::optional<double> number = read_decimal_field(text);
    return number ? cut_to_whole(*number) : std::nullopt;
}

StepField::StepField(double minimum, double maximum, double step, Shows shows, int width_chars,
                     QWidget* parent)
    : QAbstractSpinBox(parent),
      minimum_(minimum),
      maximum_(maximum),
      step_(step),
      shows_(shows),
      width_chars_(width_chars) {
    // Keep the typed text as it is: no correction when the field loses focus or on Return.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setKeyboardTracking(true);
}

void StepField::set_text(const QString& text) {
    lineEdit()->setText(text);
}

// NaN counts as no number, because std::clamp would let it through and it would be written back to
// the field. Infinity is kept: clamping turns it into a bound.
std::optional<double> StepField::number_in_field() const {
    const std::optional<double> number = read_decimal_field(text());
    if (!number || std::isnan(*number)) return std::nullopt;
    // A whole field steps from what Apply would read: the number cut toward zero.
    return shows_ == Shows::Whole ? std::trunc(*number) : *number;
}

// Negative `steps` go down. The start need not lie in the range, since the clamp follows the
// addition: with 0 to 10 by 0.1, "9.95" one step up makes 10.05, cut to 10, and "50" one step down
// also lands on 10. An empty field one step up gives 0.1.
void StepField::stepBy(int steps) {
    const double start = number_in_field().value_or(minimum_);
    const double value = std::clamp(start + steps * step_, minimum_, maximum_);
    set_text(qtext(fixed(value, shows_ == Shows::Whole ? 0 : 1)));
    emit stepped();
}

QAbstractSpinBox::StepEnabled StepField::stepEnabled() const {
    // A step at a bound still counts: it rewrites the field and is announced.
    return StepUpEnabled | StepDownEnabled;
}

QValidator::State StepField::validate(QString&, int&) const {
    return QValidator::Acceptable;  // any text may be typed
}

void StepField::paintEvent(QPaintEvent* event) {
    // The base class paints the frame and buttons first, otherwise they would cover the arrows.
    QAbstractSpinBox::paintEvent(event);
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(C_FG));
    for (const auto sub : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        const QRectF button = style()->subControlRect(QStyle::CC_SpinBox, &option, sub, this);
        const QPointF c = button.center();
        // Pixel y grows downward, so the negative rise puts the up arrow's tip 2 pixels above the
        // button's centre and its base 2 below; the down arrow is the mirror image.
        const double half = 3.5, rise = sub == QStyle::SC_SpinBoxUp ? -2.0 : 2.0;
        QPainterPath arrow;
        arrow.moveTo(c.x() - half, c.y() - rise);
        arrow.lineTo(c.x() + half, c.y() - rise);
        arrow.lineTo(c.x(), c.y() + rise);
        arrow.closeSubpath();
        painter.drawPath(arrow);
    }
}

QSize StepField::sizeHint() const {
    // The style sheet's font and padding must be applied before anything is measured.
    ensurePolished();
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    const QSize text_area(chars_width(this, width_chars_) + 4, lineEdit()->sizeHint().height());
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text_area, this);
}

// The same as the preferred size, so a layout does not squeeze the field below its `width_chars_`
// digits.
QSize StepField::minimumSizeHint() const {
    return sizeHint();
}

StepField* make_step_field(const StepRange& range, int width_chars, QWidget* parent,
                           const char* object_name, const QString& accessible_name,
                           const QString& text) {
    auto* field =
        new StepField(range.minimum, range.maximum, range.step, range.shows, width_chars, parent);
    field->setObjectName(object_name);
    field->setAccessibleName(accessible_name);
    // Setting the first text does not emit stepped(); only stepBy() does.
    field->set_text(text);
    return field;
}

}  // namespace nimbrel
