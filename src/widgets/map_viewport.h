// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <array>

namespace nimbrel {

// What part of the projected world a map shows and where: the zoom factor, the projected point
// (degrees: x east of the watched place, y north) in the middle, and the conversions between
// those degrees and the widget's pixels. Zoomed in, the world wraps sideways; up and down stop
// at the poles.
class MapViewport {
  public:
    static constexpr double MAX_ZOOM = 64.0;
    // The world and its copies one turn west and east, in degrees: a view panned past the date
    // line, or a ring or circle crossing it, shows part of a copy.
    static constexpr std::array<double, 3> TURNS = {-360.0, 0.0, 360.0};

    // The widget's size: the world fills the largest 2:1 rectangle in its middle.
    void set_widget_size(QSizeF size) { widget_ = size; }
    QRectF area() const;

    double zoom() const { return zoom_; }
    QPointF centre() const { return {centre_x_, centre_y_}; }
    double pixels_per_degree() const;
    // The projected longitudes at the left and right edges of the area.
    double visible_left() const { return centre_x_ - 180.0 / zoom_; }
    double visible_right() const { return centre_x_ + 180.0 / zoom_; }

    QPointF to_pixel(double x, double y) const;
    QPointF to_degrees(QPointF pixel) const;
    // Of a projected x and its copies a world to either side, the one nearest the middle.
    double nearest_copy(double x) const;
    // Draws degrees shifted east by `shift` at their place in pixels.
    QTransform degrees_to_pixels(double shift) const;

    // Each keeps the view within its bounds.
    void reset();
    void zoom_around(QPointF pixel, double factor);
    void centre_on(double x, double y);
    void pan(double dx, double dy);

  private:
    void clamp();

    QSizeF widget_;
    double zoom_ = 1.0;
    double centre_x_ = 0.0;
    double centre_y_ = 0.0;
};

}  // namespace nimbrel
