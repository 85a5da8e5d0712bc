// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

#include "foundation/json/json.h"
#include "foundation/weather/forecast.h"

namespace nimbrel {

// An answer of 168 hours and 7 days is some 12 KiB; a hundredfold leaves room for any model.
inline constexpr std::size_t FORECAST_MAX_ANSWER_BYTES = std::size_t{1} << 20;

class ForecastAnswerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The forecast request for the place: the endpoint with latitude, longitude, the hourly and
// daily variables, the place's own time zone and seven days.
std::string forecast_url(const std::string& endpoint, double lat, double lon);

// Reads an answer: `hourly` and `daily` objects of equal-length arrays keyed by variable, `time`
// in the place's local time, `utc_offset_seconds` and `timezone_abbreviation` beside them.
// Throws ForecastAnswerError with the reason for any other shape.
Forecast forecast_from_answer(const Json& answer, double lat, double lon, TimePoint fetched_at);

// "2026-12-16" and "2026-12-16T14:00" (seconds allowed), as written; absent for anything else.
std::optional<std::chrono::sys_days> parse_local_date(std::string_view text);
std::optional<std::chrono::sys_seconds> parse_local_minute(std::string_view text);

}  // namespace nimbrel
