// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_scales.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "foundation/alerts/alert_rules.h"
#include "foundation/text/number_text.h"
#include "qt_text.h"
#include "theme.h"

namespace nimbrel {

// Turns the extremes of a chart's data into a temperature and a wind scale, maps values to heights
// with them, and draws the figures, grid and legend keys that belong to them. The mappings and the
// painted scales must be given the same plot area, or the lines and their figures no longer agree.
// A separate helper keeps the finished picture in a pixmap, so that ordinary repaints only copy
// it.
ChartScales ChartScales::fit(std::optional<double> low, std::optional<double> high,
                             double strongest_kmh, WindUnit wind_unit) {
    ChartScales s;
    s.wind_unit = wind_unit;
    s.t_low = low ? std::floor(*low) - 1 : 0;
    s.t_high = high ? std::ceil(*high) + 1 : 10;
    // From 12.4 and 13.2 come 11 and 15, only 4 apart, so the top moves to 16. The minimum span
    // also keeps temperature_y() from dividing by zero when all temperatures are equal.
    if (s.t_high - s.t_low < 5) s.t_high = s.t_low + 5;
    const double step = wind_unit == WindUnit::Beaufort          ? 2
                        : wind_unit == WindUnit::MetresPerSecond ? 5
                                                                 : 10;
    // Adds 15% of headroom and rounds up to a whole step in the display unit: a strongest wind of
    // 100 km/h, if above the alert level, gives 115 and then 120. Taking the alert level as the
    // least keeps its dashed line inside the plot.
    s.wind_top =
        std::ceil(s.wind_scaled(std::max(strongest_kmh, WIND_ALERT_KMH)) * 1.15 / step) * step;
    return s;
}

double ChartScales::wind_scaled(double kmh) const {
    // Converts km/h to m/s and inverts the formula: 36 km/h is 10 m/s, about 5.2 Beaufort.
    // Negative input is raised to 0, because a fractional power of a negative number is not a
    // number.
    if (wind_unit == WindUnit::Beaufort) return std::pow(std::max(0.0, kmh) / 3.6 / 0.836, 2.0 / 3);
    return wind_in(kmh, wind_unit);
}

// Heights grow downwards in Qt, hence the subtraction from the bottom: t_low lies on the lower
// edge and t_high on the upper. Values outside the scale are not clamped.
double ChartScales::temperature_y(const QRectF& area, double t) const {
    return area.bottom() - area.height() * (t - t_low) / (t_high - t_low);
}

double ChartScales::wind_y(const QRectF& area, double kmh) const {
    return area.bottom() - area.height() * wind_scaled(kmh) / wind_top;
}

void paint_chart_scales(QPainter& p, const QRectF& area, const ChartScales& s, double left_margin) {
    const QFontMetricsF metrics(p.font());
    // Text is placed by its baseline: the rectangle-and-flags form lays it out anew each time.
    const double middle = metrics.ascent() / 2 - 1;
    const auto right_aligned = [&](double right, double y, const QString& text) {
        p.drawText(QPointF(right - metrics.horizontalAdvance(text), y + middle), text);
    };
    // Temperature on the left, five steps.
    for (int k = 0; k <= 4; ++k) {
        // The grid line stands at the exact quarter while its figure is rounded: on a scale of 11
        // to 16 the second line is at 12.25 and reads 12.
        const double t = s.t_low + (s.t_high - s.t_low) * k / 4.0;
        const double y = area.bottom() - area.height() * k / 4.0;
        p.setPen(with_alpha(C_MUTED, 40));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(QColor(C_ACCENT_2));
        right_aligned(left_margin - 6, y, qtext(fixed(t, 0) + "\u00b0"));
    }
    // Wind on the right: its top and the alert level, dashed by hand (a dashed pen costs more
    // than a chart's lines).
    const auto scaled_y = [&](double scaled) {
        // Takes a figure already in the display unit; wind_y() would convert it a second time.
        return area.bottom() - area.height() * scaled / s.wind_top;
    };
    p.setPen(QColor(C_GOOD));
    for (double scaled : {0.0, s.wind_top / 2, s.wind_top})
        p.drawText(QPointF(area.right() + 6, scaled_y(scaled) + middle),
                   QString::number(std::lround(scaled)));
    p.setPen(QColor(C_WARN));
    const double alert = s.wind_y(area, WIND_ALERT_KMH);
    for (double x = area.left(); x < area.right(); x += 8)
        p.drawLine(QPointF(x, alert), QPointF(std::min(x + 4, area.right()), alert));
    // Subtracting `middle` cancels what right_aligned() adds, so the baseline sits 3 pixels above
    // the dashed line.
    right_aligned(area.right() - 4, alert - 3 - middle,
                  qtext(wind_text(WIND_ALERT_KMH, s.wind_unit)));
}

void paint_through_layer(QWidget& chart, QPixmap& layer,
                         const std::function<void(QPainter&)>& paint) {
    // Compared in device pixels, so a change of the screen's scaling that alters the pixel size
    // also causes a new picture.
    const QSize pixels = chart.size() * chart.devicePixelRatioF();
    if (layer.isNull() || layer.size() != pixels) {
        layer = QPixmap(pixels);
        // Set before painting begins, so that `paint` can work in the widget's own coordinates. A
        // new pixmap's content is undefined, so `paint` must cover all of it.
        layer.setDevicePixelRatio(chart.devicePixelRatioF());
        QPainter p(&layer);
        paint(p);
    }
    QPainter(&chart).drawPixmap(0, 0, layer);
}

double paint_legend_key(QPainter& p, double x, double y, const QPen& pen, const QString& text) {
    const QFontMetricsF metrics(p.font());
    const double middle = metrics.ascent() / 2 - 1;
    p.setPen(pen);
    p.drawLine(QPointF(x, y), QPointF(x + 18, y));
    p.setPen(QColor(C_FG));
    p.drawText(QPointF(x + 24, y + middle), text);
    return x + 24 + metrics.horizontalAdvance(text) + 18;
}

}  // namespace nimbrel
