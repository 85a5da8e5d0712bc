// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records.h"
#include "foundation/weather/service_answer.h"

namespace nimbrel {

// One hour of the air ahead.
struct AirHour {
    TimePoint time_utc;
    std::optional<double> uv_index{};
    std::optional<double> us_aqi{};
};

// The air and the sun at one place, as fetched: the values now and the hours ahead.
struct AirQuality : ServiceAnswer {
    std::optional<double> us_aqi{};
    std::optional<double> european_aqi{};
    std::optional<double> pm2_5{};  // µg/m³, as are the three below
    std::optional<double> pm10{};
    std::optional<double> ozone{};
    std::optional<double> nitrogen_dioxide{};
    std::optional<double> uv_index{};
    std::vector<AirHour> hours;
};

// The outcome of an air-quality fetch for the place at (lat, lon).
struct AirResult {
    double lat = 0;
    double lon = 0;
    std::optional<AirQuality> air;
    std::string error;  // empty on success
};

// The US index's categories, from "Good" (0-50) to "Hazardous" (301 and up).
enum class AqiCategory { Good, Moderate, SensitiveGroups, Unhealthy, VeryUnhealthy, Hazardous };
AqiCategory aqi_category(double us_aqi);
const char* aqi_category_text(AqiCategory category);

// The UV index's categories: "Low" (below 3), "Moderate", "High", "Very High", "Extreme" (11 up).
enum class UvCategory { Low, Moderate, High, VeryHigh, Extreme };
UvCategory uv_category(double uv_index);
const char* uv_category_text(UvCategory category);

// The air turns unhealthy at this US index, and the sun calls for care at this UV index.
inline constexpr double AIR_UNHEALTHY_AQI = 151;
inline constexpr double UV_WARNING_INDEX = 8;

// The highest UV index of the place's calendar day that holds `now`.
std::optional<double> uv_max_today(const AirQuality& air, TimePoint now);

// "Air: AQI 42 (Good) · UV 3 (Moderate), up to 7 today"; a value not known is "--".
std::string air_line(const AirQuality& air, TimePoint now);

// The warning for the hours ahead (`within` of now), empty when neither the air nor the sun calls
// for one: "Unhealthy air expected from 15:00 PST (AQI 162)", "UV index 9 (Very High) expected
// from 12:00 PST", or both joined by "; ".
std::string air_ahead_text(const AirQuality& air, TimePoint now,
                           std::chrono::hours within = std::chrono::hours(12));

}  // namespace nimbrel
