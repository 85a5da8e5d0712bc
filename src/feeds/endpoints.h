// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace nimbrel {

inline constexpr const char* OPEN_METEO_URL = "https://api.open-meteo.com/v1/forecast";
// The folder of the agency's summary feeds; a feed is "{folder}{name}.geojson".
inline constexpr const char* USGS_QUAKE_FEEDS_URL =
    "https://earthquake.usgs.gov/earthquakes/feed/v1.0/summary/";
inline constexpr const char* OPEN_METEO_GEOCODING_URL =
    "https://geocoding-api.open-meteo.com/v1/search";

}  // namespace nimbrel
