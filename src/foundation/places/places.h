// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geo/geo.h"
#include "foundation/json/json.h"
#include "foundation/records.h"
#include "foundation/text/units.h"

namespace nimbrel {

// A place kept beside the watched one: its name and where it is.
struct SavedPlace {
    std::string label;
    double lat = 0;
    double lon = 0;

    GeoPoint point() const { return {lat, lon}; }
    bool operator==(const SavedPlace&) const = default;
};

// The readings of the places beside the watched one, or why there are none. `places` are those
// asked for, in order, so that an answer can be matched to the list as it is when it arrives.
struct PlacesWeatherResult {
    std::vector<SavedPlace> places;
    std::vector<WeatherSnapshot> readings;  // one per place, or none on failure
    std::string error;                      // empty on success
};

// One row of the Places card: a place's weather as text, "--" where a figure is not known.
struct PlaceLine {
    std::string label;
    std::string temperature = "--";  // "7.2 °C"
    std::string wind = "--";         // "5 km/h"
    std::string weather = "--";      // "Partly cloudy"
    bool watched = false;
    // Beyond the reading (place_warnings_text, place_shaking_text, place_alert_text).
    std::string warnings = "--";
    std::string shaking = "--";
    std::string alert;  // empty while none holds
};
// The row of a place from its reading (none yet: every figure "--"), in the units chosen.
PlaceLine place_line(const std::string& label, const WeatherSnapshot* reading, const Units& units,
                     bool watched);
inline PlaceLine place_line(const std::string& label, const std::optional<WeatherSnapshot>& reading,
                            const Units& units, bool watched) {
    return place_line(label, reading ? &*reading : nullptr, units, watched);
}

// How many places may stand beside the watched one.
inline constexpr std::size_t MAX_OTHER_PLACES = 9;

// The places stored under `places` in the configuration: a list of objects with `label`, `lat`
// and `lon`. An entry that is not such an object, lacks a label, or whose coordinates are not
// numbers on the globe is left out; so is one past the ninth, and one whose label another took
// already, or that the watched place has. No key, or anything but a list, gives none.
std::vector<SavedPlace> load_places(const JsonObject& cfg, std::string_view watched_label);
// Writes the list under `places`, in its order; an empty list removes the key, so that the file
// of someone who never adds a place does not hold it.
void store_places(const std::vector<SavedPlace>& places, JsonObject& cfg);

// The label itself when none of `taken` has it, else the label with the first of " (2)",
// " (3)", ... that makes it so. Labels are compared without case and accents, here and when
// the list is read.
std::string unique_label(std::string_view label, const std::vector<std::string>& taken);

}  // namespace nimbrel
