// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <optional>

namespace nimbrel {

// What a measured earthquake can be: a feed's figure beyond these is no measurement (a fault or
// a hostile answer) and is treated as unknown, so that it never reaches an alert, the shaking,
// the map or the archive. The magnitudes recorded run from about -1 to 9.5; depths from a few
// kilometres above sea level to about 700 km.
inline constexpr double LOWEST_MAGNITUDE = -5.0;
inline constexpr double HIGHEST_MAGNITUDE = 12.0;
inline constexpr double HIGHEST_DEPTH_KM = -20.0;
inline constexpr double DEEPEST_KM = 1000.0;

inline bool on_the_globe(double lat, double lon) {
    return std::isfinite(lat) && std::isfinite(lon) && lat >= -90 && lat <= 90 && lon >= -180 &&
           lon <= 180;
}

// The value, when it lies within [lowest, highest] (so never NaN or infinite); else unknown.
inline std::optional<double> measured_within(std::optional<double> value, double lowest,
                                             double highest) {
    if (!value || !(*value >= lowest && *value <= highest)) return std::nullopt;
    return value;
}

}  // namespace nimbrel
