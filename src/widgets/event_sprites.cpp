// SPDX-License-Identifier: GPL-3.0-or-later
#include "event_sprites.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "theme.h"

namespace nimbrel {

namespace {

// Draws event marks by painting each distinct look once into a pixmap and copying that afterwards.
// draw asks sprite for the image, and sprite packs the look into an integer key and paints only on
// a miss. The colour tables are indexed without a check, so depth_class must be 0 to 3 and pager 0
// to 4.
constexpr double SHALLOW_KM = 70.0;
constexpr double INTERMEDIATE_KM = 300.0;
constexpr std::array<const char*, DEPTH_CLASS_COUNT> DEPTH_COLORS = {C_ACCENT_2, C_ACCENT, C_GOOD,
                                                                     C_MUTED};
// The PAGER levels' own colours, in their order.
constexpr std::array<const char*, 4> PAGER_COLORS = {"#3ddc84", "#ffe14d", "#ff8c1a", "#ff3b3b"};
// Room beside the circle for the PAGER ring and the tsunami wave.
constexpr double MARK_ROOM = 6.0;

}  // namespace

// A limit belongs to the deeper class: 70.0 gives 1 and 300.0 gives 2.
int depth_class(const std::optional<double>& depth_km) {
    if (!depth_km) return 3;
    if (*depth_km < SHALLOW_KM) return 0;
    if (*depth_km < INTERMEDIATE_KM) return 1;
    return 2;
}

void EventSprites::draw(QPainter& p, QPointF centre, const EventLook& look, double pixel_ratio) {
    const QPixmap& image = sprite(look, pixel_ratio);
    // Back from device to logical pixels: an image 54 wide at ratio 2 gives 13.5.
    const double half = image.width() / image.devicePixelRatio() / 2.0;
    p.drawPixmap(centre - QPointF(half, half), image);
}

const QPixmap& EventSprites::sprite(const EventLook& look, double pixel_ratio) {
    // Radii are kept to a quarter pixel; that is finer than the eye tells.
    const int quarter = static_cast<int>(std::lround(look.radius * 4));
    // Each factor is the number of values its field can take, so looks cannot collide while fields
    // stay in range. Radius 5 (quarter 20), class 1, alert, pager 2 and no tsunami give 81, 163,
    // 817, then 1634.
    const int key =
        (((quarter * DEPTH_CLASS_COUNT + look.depth_class) * 2 + (look.alert ? 1 : 0)) * 5 +
         look.pager) *
            2 +
        (look.tsunami ? 1 : 0);
    // The ratio is not in the key, so images made for another one must go.
    if (ratio_ != pixel_ratio) {
        cache_.clear();
        ratio_ = pixel_ratio;
    }
    auto [it, fresh] = cache_.try_emplace(key);
    if (!fresh) return it->second;
    // The rounded radius, so the shared image does not depend on which event came first.
    const double r = quarter / 4.0;
    const bool marked = look.pager > 0 || look.tsunami;
    // Radius 5 needs 15 pixels, or 27 with a mark; the 5 leaves room for the pen.
    const int side = static_cast<int>(std::ceil(2 * (r + (marked ? MARK_ROOM : 0.0)) + 5));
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
    const QPointF centre(side / 2.0, side / 2.0);
    p.drawEllipse(centre, r, r);
    if (look.pager > 0) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(PAGER_COLORS[static_cast<std::size_t>(look.pager - 1)]), 1.6));
        p.drawEllipse(centre, r + 3, r + 3);
    }
    if (look.tsunami) {
        // Two crests under the circle.
        const double y = centre.y() + r + MARK_ROOM - 1.5;
        // Keeps the wave visible under tiny circles.
        const double w = std::max(r, 4.0);
        QPainterPath wave(QPointF(centre.x() - w, y));
        wave.quadTo(centre.x() - w / 2, y - 3, centre.x(), y);
        wave.quadTo(centre.x() + w / 2, y + 3, centre.x() + w, y);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(C_FG), 1.4));
        p.drawPath(wave);
    }
    it->second = image;
    return it->second;
}

}  // namespace nimbrel
