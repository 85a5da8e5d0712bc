// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records.h"
#include "foundation/text/units.h"

namespace nimbrel {

// A reading of the past, as the chart of the past days draws it.
struct PastReading {
    TimePoint time;
    std::optional<double> temperature_c{};
    std::optional<double> windspeed_kmh{};
};

// An hour as a forecast saw it, and when that forecast was fetched.
struct PastForecastHour {
    TimePoint hour;
    TimePoint issued;
    std::optional<double> temperature_c{};
    std::optional<double> wind_kmh{};
    std::optional<double> gusts_kmh{};
};

// The past days at one place from the archive: its readings, the forecast made a day before
// each hour (to hold against what came), and the last forecast of each hour, whose gusts are
// the nearest thing to a measurement the readings lack.
struct PastDays {
    TimePoint from;
    TimePoint to;
    std::vector<PastReading> readings;  // oldest first
    std::vector<PastForecastHour> day_before;
    std::vector<PastForecastHour> last_forecast;
};

inline constexpr std::chrono::days PAST_DAYS_SHOWN{7};
// Readings further apart than this leave a gap: the program was not running between them.
inline constexpr std::chrono::minutes READING_GAP{90};
// How far from the same time yesterday a reading may be to stand for it.
inline constexpr std::chrono::minutes YESTERDAY_WITHIN{30};

// The temperature now against yesterday at the same hour, in °C: the newest reading (of the
// last hour before `now`) less the reading nearest to a day before it; none when either is
// missing.
std::optional<double> warmer_than_yesterday(const std::vector<PastReading>& readings,
                                            TimePoint now);

// "2.1° warmer than yesterday at this hour", "0.4° colder ...", "As warm as yesterday at this
// hour" (below a twentieth of a degree), in the unit chosen.
std::string than_yesterday_text(double delta_c, TemperatureUnit unit);

}  // namespace nimbrel
