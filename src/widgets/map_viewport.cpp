// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_viewport.h"

#include <algorithm>
#include <cmath>

#include "foundation/geo/geo.h"

namespace nimbrel {

QRectF MapViewport::area() const {
    const double w = std::min(widget_.width(), 2.0 * widget_.height());
    return {(widget_.width() - w) / 2.0, (widget_.height() - w / 2.0) / 2.0, w, w / 2.0};
}

double MapViewport::pixels_per_degree() const {
    return area().width() / 360.0 * zoom_;
}

QPointF MapViewport::to_pixel(double x, double y) const {
    const QPointF middle = area().center();
    const double s = pixels_per_degree();
    return {middle.x() + (x - centre_x_) * s, middle.y() - (y - centre_y_) * s};
}

QPointF MapViewport::to_degrees(QPointF pixel) const {
    const QPointF middle = area().center();
    const double s = pixels_per_degree();
    return {centre_x_ + (pixel.x() - middle.x()) / s, centre_y_ - (pixel.y() - middle.y()) / s};
}

double MapViewport::nearest_copy(double x) const {
    // Half a world away either copy would do: the one given (in [-180, 180)) is kept.
    const double apart = centre_x_ - x;
    return std::abs(apart) <= 180.0 ? x : x + 360.0 * std::round(apart / 360.0);
}

QTransform MapViewport::degrees_to_pixels(double shift) const {
    const double s = pixels_per_degree();
    const QPointF middle = area().center();
    return QTransform(s, 0, 0, s, middle.x() + (shift - centre_x_) * s, middle.y() + centre_y_ * s);
}

void MapViewport::reset() {
    zoom_ = 1.0;
    centre_x_ = 0.0;
    centre_y_ = 0.0;
}

void MapViewport::zoom_around(QPointF pixel, double factor) {
    // The projected point under the pointer stays under it.
    const QPointF held = to_degrees(pixel);
    zoom_ = std::clamp(zoom_ * factor, 1.0, MAX_ZOOM);
    const QPointF now = to_degrees(pixel);
    centre_x_ += held.x() - now.x();
    centre_y_ += held.y() - now.y();
    clamp();
}

void MapViewport::centre_on(double x, double y) {
    centre_x_ = x;
    centre_y_ = y;
    clamp();
}

void MapViewport::pan(double dx, double dy) {
    centre_on(centre_x_ + dx, centre_y_ + dy);
}

void MapViewport::clamp() {
    zoom_ = std::clamp(zoom_, 1.0, MAX_ZOOM);
    // The whole world keeps the watched place in the middle; zoomed in, sideways wraps around
    // (a world is drawn to either side), while up and down stop at the poles.
    centre_x_ = zoom_ == 1.0 ? 0.0 : wrap_longitude(centre_x_);
    const double half_h = 90.0 / zoom_;
    centre_y_ = std::clamp(centre_y_, -90.0 + half_h, 90.0 - half_h);
}

}  // namespace nimbrel
