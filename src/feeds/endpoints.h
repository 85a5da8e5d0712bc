// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace nimbrel {

inline constexpr const char* OPEN_METEO_URL = "https://api.open-meteo.com/v1/forecast";
// The folder of the agency's summary feeds; a feed is "{folder}{name}.geojson".
inline constexpr const char* USGS_QUAKE_FEEDS_URL =
    "https://earthquake.usgs.gov/earthquakes/feed/v1.0/summary/";
inline constexpr const char* OPEN_METEO_GEOCODING_URL =
    "https://geocoding-api.open-meteo.com/v1/search";
// The National Weather Service's interface: warnings in force and which points it covers.
inline constexpr const char* NWS_API_URL = "https://api.weather.gov";
inline constexpr const char* OPEN_METEO_AIR_QUALITY_URL =
    "https://air-quality-api.open-meteo.com/v1/air-quality";

}  // namespace nimbrel
