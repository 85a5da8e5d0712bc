// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPointF>
#include <array>
#include <optional>
#include <unordered_map>

class QPainter;

namespace nimbrel {

// Depth classes as seismologists draw them: shallow, intermediate, deep; then unknown depth.
inline constexpr int DEPTH_CLASS_COUNT = 4;
inline constexpr std::array<const char*, DEPTH_CLASS_COUNT> DEPTH_CLASS_NAMES = {
    "< 70 km", "70-300 km", "\u2265 300 km", "depth unknown"};
int depth_class(const std::optional<double>& depth_km);

// How one event is drawn: a circle of its size, coloured by its depth class, ringed in the
// warning colour when it reaches the alert threshold; around it a ring in the colour of its
// PAGER level, and a wave under it for a tsunami flag.
struct EventLook {
    double radius;
    int depth_class;
    bool alert;
    int pager = 0;  // 0: none; 1 to 4: green, yellow, orange, red
    bool tsunami = false;
};

// The events' circles, each drawn once and reused for every event that looks the same: a feed
// of thousands of events needs a few hundred at most.
class EventSprites {
  public:
    // Draws the look centred on `centre`.
    void draw(QPainter& p, QPointF centre, const EventLook& look, double pixel_ratio);

  private:
    const QPixmap& sprite(const EventLook& look, double pixel_ratio);

    std::unordered_map<int, QPixmap> cache_;
    double ratio_ = 0.0;
};

}  // namespace nimbrel
