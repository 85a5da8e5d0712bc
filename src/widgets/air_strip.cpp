// SPDX-License-Identifier: GPL-3.0-or-later
#include "air_strip.h"

#include <QPainter>
#include <algorithm>
#include <array>

#include "theme.h"

namespace nimbrel {

namespace {

// The heights the bars reach: "Very Unhealthy" fills the air's row, "Extreme" the sun's.
constexpr double AQI_FULL = 300;
constexpr double UV_FULL = 11;

}  // namespace

const char* aqi_color(AqiCategory category) {
    // The index's own colours, as its publishers draw them, lightened for a dark background.
    static constexpr std::array<const char*, 6> COLORS = {"#31ff7a", "#ffe14d", "#ff9f1a",
                                                          "#ff3b3b", "#b36bff", "#c0395a"};
    // The category is used directly as the index, so its values must run from 0 in the order of
    // this table, with no more than six.
    return COLORS[static_cast<std::size_t>(category)];
}

const char* uv_color(UvCategory category) {
    // Indexed the same way as the table above, here with five entries.
    static constexpr std::array<const char*, 5> COLORS = {"#31ff7a", "#ffe14d", "#ff9f1a",
                                                          "#ff3b3b", "#b36bff"};
    return COLORS[static_cast<std::size_t>(category)];
}

AirStrip::AirStrip(QWidget* parent) : QWidget(parent) {
    setAccessibleName("Air and UV, next 48 hours");
}

void AirStrip::set_hours(std::vector<AirHour> hours, TimePoint now) {
    hours_ = std::move(hours);
    now_ = now;
    // Only schedules a repaint; the bars are drawn from the stored hours when Qt calls
    // paintEvent().
    update();
}

QSize AirStrip::sizeHint() const {
    return {320, 56};
}

QSize AirStrip::minimumSizeHint() const {
    return {160, 40};
}

void AirStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(C_PANEL_2));
    if (hours_.empty()) return;
    // The hours share the full width evenly; the return above keeps this from dividing by zero.
    const double step = static_cast<double>(width()) / static_cast<double>(hours_.size());
    // Three pixels are held back for the divider and a gap on each side: a height of 56 gives rows
    // of 26.5.
    const double row = (height() - 3) / 2.0;
    for (std::size_t i = 0; i < hours_.size(); ++i) {
        const AirHour& h = hours_[i];
        const double x = step * static_cast<double>(i);
        const double bar = std::max(1.0, step - 1);
        if (h.us_aqi) {
            // An index of 150 fills half the row and anything past 300 is cut to it. The floor of
            // 0.05 keeps a very low index visible; the sun's bars have none, so a UV of 0 draws
            // nothing.
            const double tall = row * std::clamp(*h.us_aqi / AQI_FULL, 0.05, 1.0);
            p.fillRect(QRectF(x, row - tall, bar, tall),
                       QColor(aqi_color(aqi_category(*h.us_aqi))));
        }
        if (h.uv_index) {
            const double tall = row * std::clamp(*h.uv_index / UV_FULL, 0.0, 1.0);
            p.fillRect(QRectF(x, height() - tall, bar, tall),
                       QColor(uv_color(uv_category(*h.uv_index))));
        }
        // The end of the hour is excluded, so on the hour exactly the mark moves to the new bar
        // instead of covering two.
        if (h.time_utc <= now_ && now_ < h.time_utc + std::chrono::hours(1))
            p.fillRect(QRectF(x, 0, std::max(1.0, step / 4), height()), with_alpha(C_FG, 140));
    }
    p.fillRect(QRectF(0, row + 1, width(), 1), with_alpha(C_MUTED, 120));
}

}  // namespace nimbrel
