// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records.h"
#include "foundation/text/units.h"
#include "foundation/weather/service_answer.h"

namespace nimbrel {

// One hour of the forecast; a value the model has none for is absent.
struct ForecastHour {
    TimePoint time_utc;
    std::optional<double> temperature_c{};
    std::optional<double> precipitation_probability{};  // per cent
    std::optional<double> precipitation_mm{};
    std::optional<std::int64_t> weather_code{};
    std::optional<double> wind_kmh{};
    std::optional<double> gusts_kmh{};
};

// One day of the forecast, a calendar day of the place's own time.
struct ForecastDay {
    std::chrono::sys_days date;  // the place's local date
    std::optional<std::int64_t> weather_code{};
    std::optional<double> temperature_max_c{};
    std::optional<double> temperature_min_c{};
    std::optional<double> precipitation_sum_mm{};
    std::optional<double> precipitation_probability_max{};
    std::optional<double> gusts_max_kmh{};
    std::optional<TimePoint> sunrise_utc{};
    std::optional<TimePoint> sunset_utc{};
};

// The hours and days ahead at one place, as fetched.
struct Forecast : ServiceAnswer {
    std::vector<ForecastHour> hours;
    std::vector<ForecastDay> days;
};

// The outcome of a forecast fetch for the place at (lat, lon): a forecast or why there is none.
struct ForecastResult {
    double lat = 0;
    double lon = 0;
    std::optional<Forecast> forecast;
    std::string error;  // empty on success
};

// The index of the hour under way at `now`, or of the first one after it; hours.size() when
// every hour is past.
std::size_t first_hour_from(const Forecast& f, TimePoint now);

// "14:00 GMT": the time of day at the place, with its clocks' name.
std::string local_clock(const Forecast& f, TimePoint t);
// "14:00" only.
std::string local_hour(const Forecast& f, TimePoint t);
// The same for any clock `offset` from UTC, named `name` ("UTC" when empty).
std::string local_hour(std::chrono::seconds offset, TimePoint t);
std::string local_clock(std::chrono::seconds offset, const std::string& name, TimePoint t);
// "Wednesday", "Wed".
std::string weekday_name(std::chrono::sys_days date);
std::string weekday_short(std::chrono::sys_days date);

// Gusts that reach the wind-alert level within the hours ahead: from when, and how strong at
// most within that time.
struct WindAhead {
    TimePoint from;
    double max_gust_kmh;
};
std::optional<WindAhead> wind_ahead(const Forecast& f, TimePoint now,
                                    std::chrono::hours within = std::chrono::hours(12));
// "Gusts to 62 km/h expected from 15:00 GMT".
std::string wind_ahead_text(const Forecast& f, const WindAhead& wind, const Units& units = {});

// One line for the next 24 hours: "Next 24 h: 3 to 9 °C, rain likely from 14:00 GMT, gusts to
// 62 km/h". Rain counts as likely from a chance of 50 % on; the word follows that hour's weather
// (rain, drizzle, snow, thunderstorms). Figures in the units given.
std::string outlook_line(const Forecast& f, TimePoint now, const Units& units = {});

// The day's forecast in words, for a screen reader and a tooltip: "Wednesday: Thunderstorm, 3
// to 8 °C, 27.9 mm at 100 %, gusts to 84 km/h".
std::string day_summary(const ForecastDay& day, const Units& units = {});

}  // namespace nimbrel
