// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather_symbol.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "theme.h"

namespace nimbrel {

namespace {

// Draws weather pictures from fractions of a box, so their shapes scale with it.
// paint_weather_symbol picks the pieces for a symbol and paints them back to front, moving the
// cloud's box up to make room for marks below it. The helpers change pen and brush freely, because
// the entry point saves the painter and restores it afterwards.
void paint_sun(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(QColor(C_WARN), std::max(1.0, r / 5)));
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        const QPointF d(std::cos(a), std::sin(a));
        // Rays start beyond the disc to leave a gap: with r = 10 they run from 13.5 to 18 from the
        // centre.
        p.drawLine(c + d * r * 1.35, c + d * r * 1.8);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(C_WARN));
    p.drawEllipse(c, r, r);
}

// A cloud filling the lower part of the box.
void paint_cloud(QPainter& p, const QRectF& b, const QColor& colour) {
    QPainterPath cloud;
    // The shapes overlap; under the default odd-even rule, an area covered by two of them would be
    // a hole.
    cloud.setFillRule(Qt::WindingFill);
    const double w = b.width();
    const double h = b.height();
    cloud.addEllipse(QRectF(b.left() + w * 0.10, b.top() + h * 0.38, w * 0.38, h * 0.34));
    cloud.addEllipse(QRectF(b.left() + w * 0.28, b.top() + h * 0.22, w * 0.42, h * 0.44));
    cloud.addEllipse(QRectF(b.left() + w * 0.52, b.top() + h * 0.36, w * 0.36, h * 0.32));
    cloud.addRoundedRect(QRectF(b.left() + w * 0.14, b.top() + h * 0.50, w * 0.70, h * 0.22),
                         h * 0.1, h * 0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(cloud.simplified());
}

// Marks below the cloud: drops as short slanted lines, flakes as small stars, drizzle as dots.
void paint_fall(QPainter& p, const QRectF& b, WeatherSymbol symbol) {
    const double w = b.width();
    const double top = b.top() + b.height() * 0.78;
    const double len = b.height() * 0.16;
    for (int i = 0; i < 3; ++i) {
        // In a 100 by 100 box the marks stand at x = 30, 50 and 70, and fall from y = 78 to 94.
        const QPointF at(b.left() + w * (0.30 + 0.2 * i), top);
        if (symbol == WeatherSymbol::Snow) {
            p.setPen(QPen(QColor(C_FG), std::max(1.0, w / 32)));
            for (int k = 0; k < 3; ++k) {
                // Three lines through one centre, 60 degrees apart, make a six-armed flake.
                const double a = k * std::numbers::pi / 3;
                const QPointF d(std::cos(a) * len / 2, std::sin(a) * len / 2);
                p.drawLine(at + QPointF(0, len / 2) - d, at + QPointF(0, len / 2) + d);
            }
        } else if (symbol == WeatherSymbol::Drizzle) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(C_ACCENT));
            p.drawEllipse(at + QPointF(0, len / 2), w / 28, w / 28);
        } else {
            p.setPen(QPen(QColor(C_ACCENT), std::max(1.0, w / 24), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at, at + QPointF(-len * 0.35, len));
        }
    }
}

void paint_bolt(QPainter& p, const QRectF& b) {
    const double w = b.width();
    const double h = b.height();
    // The cloud's base lies at 0.72 of the height and Thunder lifts it by 0.10, so the bolt's top
    // edge at 0.62 just meets it. Corners go round the outline in order.
    const QPointF points[] = {
        {b.left() + w * 0.52, b.top() + h * 0.62}, {b.left() + w * 0.40, b.top() + h * 0.82},
        {b.left() + w * 0.50, b.top() + h * 0.82}, {b.left() + w * 0.44, b.top() + h * 0.98},
        {b.left() + w * 0.62, b.top() + h * 0.76}, {b.left() + w * 0.52, b.top() + h * 0.76},
        {b.left() + w * 0.60, b.top() + h * 0.62},
    };
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(C_WARN));
    p.drawPolygon(points, 7);
}

void paint_fog(QPainter& p, const QRectF& b) {
    p.setPen(QPen(QColor(C_MUTED), std::max(1.5, b.height() / 14), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const double y = b.top() + b.height() * (0.3 + 0.15 * i);
        // Bands alternate between 70% and 50% of the width.
        const double inset = b.width() * (i % 2 == 0 ? 0.15 : 0.25);
        p.drawLine(QPointF(b.left() + inset, y), QPointF(b.right() - inset, y));
    }
}

}  // namespace

void paint_weather_symbol(QPainter& p, const QRectF& box, WeatherSymbol symbol) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor light_cloud(C_FG);
    const QColor dark_cloud(C_MUTED);
    // Sized by width alone. The Clear sun's rays reach 0.18 * 1.2 * 1.8, about 0.39 of the width,
    // so they stay inside a square box.
    const double r = box.width() * 0.18;
    switch (symbol) {
        case WeatherSymbol::Clear:
            paint_sun(p, box.center(), r * 1.2);
            break;
        case WeatherSymbol::PartlyCloudy:
            // Painted before the cloud, which must cover part of the sun.
            paint_sun(p, box.topLeft() + QPointF(box.width() * 0.36, box.height() * 0.34), r);
            paint_cloud(p, box.translated(box.width() * 0.08, box.height() * 0.08), light_cloud);
            break;
        case WeatherSymbol::Overcast:
            paint_cloud(p, box.translated(0, box.height() * 0.06), light_cloud);
            break;
        case WeatherSymbol::Fog:
            paint_fog(p, box);
            break;
        case WeatherSymbol::Drizzle:
        case WeatherSymbol::Rain:
        case WeatherSymbol::Snow:
            paint_cloud(p, box.translated(0, -box.height() * 0.08), light_cloud);
            paint_fall(p, box, symbol);
            break;
        case WeatherSymbol::Thunder:
            paint_cloud(p, box.translated(0, -box.height() * 0.1), dark_cloud);
            paint_bolt(p, box);
            break;
        case WeatherSymbol::Unknown:
            p.setPen(QColor(C_MUTED));
            // A fixed point size: unlike the drawn shapes, the question mark does not grow with
            // the box.
            p.setFont(FONT_H2.font());
            p.drawText(box, Qt::AlignCenter, "?");
            break;
    }
    p.restore();
}

}  // namespace nimbrel
