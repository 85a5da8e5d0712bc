// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/weather/weather_text.h"

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"

namespace nimbrel {

// Formats a place and its weather answer for display, and tells whether there is an answer to
// show.
std::string location_text(const std::string& label, double lat, double lon) {
    return label + "  (" + fixed(lat, 4) + ", " + fixed(lon, 4) + ")";
}

std::string raw_weather_json(const WeatherSnapshot& snapshot) {
    return snapshot.raw ? pretty_json_within(Json(*snapshot.raw)) : "{}";
}

// The order of the tests matters: the pointer and then `raw` are each checked before they are
// dereferenced.
bool has_weather_data(const WeatherSnapshot* snapshot) {
    return snapshot != nullptr && snapshot->raw && !snapshot->raw->empty();
}

}  // namespace nimbrel
