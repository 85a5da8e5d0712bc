// SPDX-License-Identifier: GPL-3.0-or-later
#include "air_quality.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "forecast.h"
#include "foundation/text/number_text.h"

namespace nimbrel {

namespace {

// Sorts US air-quality and UV index values into named bands and words them in two texts: air_line
// for the present with the day's UV peak, and air_ahead_text for a warning about the coming hours.
// Both categories come from band_of, whose count is cast straight to the enum, so the band starts,
// the enumerators and the word tables must stay in the same order. Readings are optional
// throughout, and an absent one never counts as zero. Hours are compared in UTC; the place's
// offset matters only for its calendar day and its clock.
std::string whole_or_dashes(const std::optional<double>& value) {
    return value ? std::to_string(std::lround(*value)) : std::string("--");
}

// The hours within [now's hour, now + within).
template <typename Visit>
void hours_ahead(const AirQuality& air, TimePoint now, std::chrono::hours within, Visit visit) {
    // The hour under way began before `now`, so the window opens at its start. At 14:20 with 12
    // hours it runs from the 14:00 entry to the 02:00 one.
    const TimePoint hour_start = std::chrono::floor<std::chrono::hours>(now);
    for (const AirHour& h : air.hours)
        if (h.time_utc >= hour_start && h.time_utc < now + within) visit(h);
}

// The band a value falls in: how many bands' starts it has reached.
std::size_t band_of(double value, std::span<const double> starts) {
    // With the air-quality starts, 162 has reached 51, 101 and 151, so the result is 3, Unhealthy.
    // The negated comparison makes a NaN reach every start and land in the last band.
    return static_cast<std::size_t>(
        std::ranges::count_if(starts, [value](double start) { return !(value < start); }));
}

}  // namespace

AqiCategory aqi_category(double us_aqi) {
    // The index's published breakpoints, each the start of the next band; values between whole
    // numbers fall to the lower band.
    constexpr double STARTS[] = {51, 101, 151, 201, 301};
    return AqiCategory(band_of(us_aqi, STARTS));
}

const char* aqi_category_text(AqiCategory category) {
    static constexpr std::array<const char*, 6> WORDS = {
        "Good",      "Moderate",       "Unhealthy for Sensitive Groups",
        "Unhealthy", "Very Unhealthy", "Hazardous"};
    return WORDS[static_cast<std::size_t>(category)];
}

UvCategory uv_category(double uv_index) {
    // The index is reported rounded; its bands start at whole numbers.
    constexpr double STARTS[] = {3, 6, 8, 11};
    // Rounding first keeps the band in step with the rounded figure in the texts: 7.5 becomes 8,
    // Very High.
    return UvCategory(band_of(std::round(uv_index), STARTS));
}

const char* uv_category_text(UvCategory category) {
    static constexpr std::array<const char*, 5> WORDS = {"Low", "Moderate", "High", "Very High",
                                                         "Extreme"};
    return WORDS[static_cast<std::size_t>(category)];
}

std::optional<double> uv_max_today(const AirQuality& air, TimePoint now) {
    using namespace std::chrono;
    // Shifted by the offset before flooring, so the day turns at the place's midnight, not at
    // UTC's.
    const auto today = floor<days>(now + air.utc_offset);
    std::optional<double> max;
    for (const AirHour& h : air.hours)
        if (h.uv_index && floor<days>(h.time_utc + air.utc_offset) == today)
            max = std::max(max.value_or(*h.uv_index), *h.uv_index);
    // The current value can top the hourly ones, and stands alone when no hour of today has any.
    // With neither, the result is empty.
    if (air.uv_index) max = std::max(max.value_or(*air.uv_index), *air.uv_index);
    return max;
}

std::string air_line(const AirQuality& air, TimePoint now) {
    std::string line = "Air: AQI " + whole_or_dashes(air.us_aqi);
    if (air.us_aqi) line += std::string(" (") + aqi_category_text(aqi_category(*air.us_aqi)) + ")";
    line += " · UV " + whole_or_dashes(air.uv_index);
    if (air.uv_index)
        line += std::string(" (") + uv_category_text(uv_category(*air.uv_index)) + ")";
    if (const auto max = uv_max_today(air, now))
        line += ", up to " + std::to_string(std::lround(*max)) + " today";
    return line;
}

std::string air_ahead_text(const AirQuality& air, TimePoint now, std::chrono::hours within) {
    // Each holds the first moment its level is reached, while the figures below hold the peak, so
    // the two may come from different hours: 155 at 15:00 and 180 at 18:00 read as from 15:00 with
    // AQI 180.
    std::optional<AirHour> bad_air, strong_sun;
    double worst_aqi = 0, strongest_uv = 0;
    const auto reaches = [](const std::optional<double>& value, double level) {
        return value && *value >= level;
    };
    // Now counts as well as the hours ahead.
    if (reaches(air.us_aqi, AIR_UNHEALTHY_AQI)) {
        // Stamped with `now`, so the text says "now"; being set already, it is not replaced by a
        // later hour.
        bad_air = AirHour{now, {}, air.us_aqi};
        worst_aqi = *air.us_aqi;
    }
    if (reaches(air.uv_index, UV_WARNING_INDEX)) {
        strong_sun = AirHour{now, air.uv_index, {}};
        strongest_uv = *air.uv_index;
    }
    // The first match in held order is kept, so "from" is the earliest hour only while the hours
    // are in time order.
    hours_ahead(air, now, within, [&](const AirHour& h) {
        if (reaches(h.us_aqi, AIR_UNHEALTHY_AQI)) {
            if (!bad_air) bad_air = h;
            worst_aqi = std::max(worst_aqi, *h.us_aqi);
        }
        if (reaches(h.uv_index, UV_WARNING_INDEX)) {
            if (!strong_sun) strong_sun = h;
            strongest_uv = std::max(strongest_uv, *h.uv_index);
        }
    });
    const auto from = [&](const AirHour& h) {
        // The hour under way starts at or before `now`, so it reads as "now" and not as a clock
        // time already gone.
        return h.time_utc <= now
                   ? std::string("now")
                   : "expected from " +
                         local_clock(air.utc_offset, air.timezone_abbreviation, h.time_utc);
    };
    std::string text;
    if (bad_air)
        text = std::string(aqi_category_text(aqi_category(worst_aqi))) + " air " + from(*bad_air) +
               " (AQI " + std::to_string(std::lround(worst_aqi)) + ")";
    if (strong_sun) {
        if (!text.empty()) text += "; ";
        text += "UV index " + std::to_string(std::lround(strongest_uv)) + " (" +
                uv_category_text(uv_category(strongest_uv)) + ") " + from(*strong_sun);
    }
    return text;
}

}  // namespace nimbrel
