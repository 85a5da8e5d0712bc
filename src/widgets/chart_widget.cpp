// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "qt_text.h"
#include "theme.h"

namespace nimbrel {

// Holds what the temperature and wind charts have in common and leaves to subclasses the fitting
// of the data and the drawing. A change of units calls the subclass's fit_scales(), which hands
// its extremes to rescale(); that drops the cached picture and asks for a repaint. The next paint
// event then runs paint_chart() once into a new picture, and later ones copy it until it is
// dropped or the size changes. A subclass must therefore also go through rescale() when its data
// changes.
ChartWidget::ChartWidget(const QString& accessible_name, QSize hint, QWidget* parent)
    : HoverTipWidget(parent), hint_(hint) {
    // Promises Qt that each paint covers the whole widget, which paint_ground() does by filling
    // the full rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(accessible_name);
}

QSize ChartWidget::minimumSizeHint() const {
    return {320, 120};
}

void ChartWidget::set_units(const Units& units) {
    if (units == units_) return;
    units_ = units;
    fit_scales();
}

QRectF ChartWidget::plot() const {
    // At least one pixel each way, so that a widget smaller than its margins still has a plot of
    // positive size.
    return QRectF(LEFT, TOP, std::max(1.0, width() - LEFT - RIGHT),
                  std::max(1.0, height() - TOP - BOTTOM));
}

void ChartWidget::rescale(std::optional<double> low, std::optional<double> high,
                          double strongest_kmh) {
    scales_ = ChartScales::fit(low, high, strongest_kmh, units_.wind);
    // update() alone would only copy the old picture again; a null pixmap forces a new one.
    layer_ = QPixmap();
    update();
}

bool ChartWidget::paint_ground(QPainter& p, bool anything, const char* nothing) const {
    p.fillRect(rect(), QColor(C_PANEL));
    const QRectF area = plot();
    p.fillRect(area, QColor(C_PANEL_2));
    p.setFont(FONT_UI.font());
    if (anything) return true;
    p.setPen(QColor(C_MUTED));
    p.drawText(area, Qt::AlignCenter, nothing);
    return false;
}

void ChartWidget::paint_zone(QPainter& p, const QRectF& area, const std::string& zone) const {
    const QFontMetricsF metrics(p.font());
    const QString text = qtext("Times in " + (zone.empty() ? std::string("UTC") : zone));
    p.setPen(QColor(C_MUTED));
    p.drawText(QPointF(area.right() + RIGHT - 4 - metrics.horizontalAdvance(text),
                       TOP / 2 + metrics.ascent() / 2 - 1),
               text);
}

void ChartWidget::begin_lines(QPainter& p, const QRectF& area) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels of room above and below keep a thick line along the plot's edge from being cut in
    // half.
    p.setClipRect(area.adjusted(0, -2, 0, 2), Qt::IntersectClip);
    p.setBrush(Qt::NoBrush);
}

void ChartWidget::draw_wind(QPainter& p, const QPainterPath& gusts, const QPainterPath& wind) {
    p.setPen(QPen(with_alpha(C_GOOD, 130), 1.0));
    p.drawPath(gusts);
    p.setPen(QPen(QColor(C_GOOD), 1.6));
    p.drawPath(wind);
}

void ChartWidget::draw_temperature(QPainter& p, const QPainterPath& temperature) {
    p.setPen(QPen(QColor(C_ACCENT_2), 2.2));
    p.drawPath(temperature);
}

void ChartWidget::paintEvent(QPaintEvent*) {
    // The chart changes only with what it shows, the units and the size.
    paint_through_layer(*this, layer_, [this](QPainter& p) { paint_chart(p); });
}

// The first known value becomes both ends, and later ones widen the span; missing values are
// skipped. If none is known both ends stay empty, which ChartScales::fit() accepts.
void TemperatureSpan::take(const std::optional<double>& celsius) {
    if (!celsius) return;
    const double t = temperature_in(*celsius, unit);
    low = std::min(low.value_or(t), t);
    high = std::max(high.value_or(t), t);
}

}  // namespace nimbrel
