// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "foundation/records.h"

namespace nimbrel {

// "{label}  ({lat:.4f}, {lon:.4f})": the location as the weather lines show it.
std::string location_text(const std::string& label, double lat, double lon);

// The weather answer as it is shown, copied and dumped: sorted JSON of `raw`, "{}" without one,
// cut with a note past SHOWN_JSON_MAX_BYTES (only a hostile answer is that large).
std::string raw_weather_json(const WeatherSnapshot& snapshot);

// Whether a weather answer is held; an absent or empty one counts as none.
bool has_weather_data(const WeatherSnapshot* snapshot);

}  // namespace nimbrel
