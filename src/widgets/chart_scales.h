// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <functional>
#include <optional>

#include "foundation/text/units.h"

class QPainter;
class QPixmap;
class QWidget;
class QPen;
class QString;

namespace nimbrel {

// What the weather's charts share: their picture kept between frames, and two scales: the
// temperature on the left (whole degrees with a little room, at least five apart) and the wind on
// the right (up to a round figure a little above the strongest, never below the wind-alert level),
// in the units chosen.
struct ChartScales {
    double t_low = 0;
    double t_high = 10;
    double wind_top = 60;
    WindUnit wind_unit = WindUnit::Kmh;

    // Fitted to the coldest and warmest temperatures (in the unit already) and the strongest
    // wind in km/h; none known leaves a scale of 0 to 10.
    static ChartScales fit(std::optional<double> low, std::optional<double> high,
                           double strongest_kmh, WindUnit wind_unit);
    // Where a wind stands on the right scale: Beaufort by the scale's own formula,
    // v = 0.836 B^1.5 m/s, so that a line stays smooth between the forces.
    double wind_scaled(double kmh) const;
    double temperature_y(const QRectF& area, double t) const;
    double wind_y(const QRectF& area, double kmh) const;
};

// The scales' figures beside `area` (the temperatures right-aligned `left_margin` - 6 from the
// left edge), the grid across it, and the wind-alert level dashed with its figure.
void paint_chart_scales(QPainter& p, const QRectF& area, const ChartScales& scales,
                        double left_margin);

// Paints a chart through its cached picture: drawn anew (by `paint`) only when the picture was
// let go or the widget's size changed, so that a frame is one copy.
void paint_through_layer(QWidget& chart, QPixmap& layer,
                         const std::function<void(QPainter&)>& paint);

// A legend key above a chart: a short line in `pen` and its text, from `x` on; returns where the
// next key starts.
double paint_legend_key(QPainter& p, double x, double y, const QPen& pen, const QString& text);

}  // namespace nimbrel
