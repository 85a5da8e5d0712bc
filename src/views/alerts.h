#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/records.h"

namespace nimbrel {

inline constexpr double WIND_ALERT_KMH = 50.0;

// The alerts that hold, joined with "  |  " (quake before wind); empty when none holds. The
// quake rule weighs every event of the feed; events without a magnitude count as 0.0 only
// when no event has one.
std::string alert_text(const std::vector<QuakeEvent>& quakes,
                       const std::optional<WeatherSnapshot>& weather, double mag_threshold);

}  // namespace nimbrel
