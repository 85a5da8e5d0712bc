// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace nimbrel {

inline constexpr const char* OPEN_METEO_URL = "https://api.open-meteo.com/v1/forecast";
inline constexpr const char* USGS_QUAKES_DAY_URL =
    "https://earthquake.usgs.gov/earthquakes/feed/v1.0/summary/all_day.geojson";
inline constexpr const char* OPEN_METEO_GEOCODING_URL =
    "https://geocoding-api.open-meteo.com/v1/search";

}  // namespace nimbrel
