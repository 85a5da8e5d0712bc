// SPDX-License-Identifier: GPL-3.0-or-later
#include "event_sprites.h"

#include <QPainter>
#include <cmath>

#include "theme.h"

namespace nimbrel {

namespace {

constexpr double SHALLOW_KM = 70.0;
constexpr double INTERMEDIATE_KM = 300.0;
constexpr std::array<const char*, DEPTH_CLASS_COUNT> DEPTH_COLORS = {C_ACCENT_2, C_ACCENT, C_GOOD,
                                                                     C_MUTED};

}  // namespace

int depth_class(const std::optional<double>& depth_km) {
    if (!depth_km) return 3;
    if (*depth_km < SHALLOW_KM) return 0;
    if (*depth_km < INTERMEDIATE_KM) return 1;
    return 2;
}

void EventSprites::draw(QPainter& p, QPointF centre, const EventLook& look, double pixel_ratio) {
    const QPixmap& image = sprite(look, pixel_ratio);
    const double half = image.width() / image.devicePixelRatio() / 2.0;
    p.drawPixmap(centre - QPointF(half, half), image);
}

const QPixmap& EventSprites::sprite(const EventLook& look, double pixel_ratio) {
    // Radii are kept to a quarter pixel; that is finer than the eye tells.
    const int quarter = static_cast<int>(std::lround(look.radius * 4));
    const int key = (quarter * DEPTH_CLASS_COUNT + look.depth_class) * 2 + (look.alert ? 1 : 0);
    if (ratio_ != pixel_ratio) {
        cache_.clear();
        ratio_ = pixel_ratio;
    }
    auto [it, fresh] = cache_.try_emplace(key);
    if (!fresh) return it->second;
    const double r = quarter / 4.0;
    const int side = static_cast<int>(std::ceil(2 * r + 5));
    QPixmap image(QSize(side, side) * pixel_ratio);
    image.setDevicePixelRatio(pixel_ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill(DEPTH_COLORS[static_cast<std::size_t>(look.depth_class)]);
    const QColor edge = fill;
    fill.setAlpha(130);
    p.setBrush(fill);
    p.setPen(look.alert ? QPen(QColor(C_WARN), 1.8) : QPen(edge, 0.8));
    p.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
    it->second = image;
    return it->second;
}

}  // namespace nimbrel
