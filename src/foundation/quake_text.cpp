// SPDX-License-Identifier: GPL-3.0-or-later
#include "quake_text.h"

#include "number_text.h"

namespace nimbrel {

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

}  // namespace nimbrel
