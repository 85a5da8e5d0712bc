// SPDX-License-Identifier: GPL-3.0-or-later
#include "quake_text.h"

#include "number_text.h"

namespace nimbrel {

// Builds the display strings for earthquakes from small parts: the selection line and the nearby
// headline share the magnitude helper, so a missing value reads "--" in both. It also finds the
// strongest event of a list, as an index into that list.
std::string one_decimal_or_dashes(const std::optional<double>& value) {
    return value ? fixed(*value, 1) : "--";
}

std::string depth_or_dashes(const std::optional<double>& depth_km) {
    return depth_km ? fixed(*depth_km, 1) + " km" : "--";
}

std::string quake_selection_text(const QuakeEvent& e) {
    return "Selection: M" + one_decimal_or_dashes(e.mag) + " | Depth " +
           depth_or_dashes(e.depth_km) + " | " + e.place + " | (" + fixed(e.lat, 3) + ", " +
           fixed(e.lon, 3) + ") | " + e.url;
}

std::string distance_from(double km, const std::string& label) {
    return fixed(km, 0) + " km from " + label;
}

std::string nearby_headline(const QuakeEvent& e, double km, const std::string& label) {
    return "Nearby Quake: M" + one_decimal_or_dashes(e.mag) + " " + distance_from(km, label);
}

std::optional<std::size_t> strongest_event(const std::vector<QuakeEvent>& events) {
    std::optional<std::size_t> strongest;
    // Events without a magnitude are skipped, and the strict comparison keeps the first of equals:
    // 4.1, none, 5.0, 5.0 gives index 2.
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].mag && (!strongest || *events[i].mag > *events[*strongest].mag))
            strongest = i;
    return strongest;
}

}  // namespace nimbrel
