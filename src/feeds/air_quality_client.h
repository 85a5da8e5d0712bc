// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

#include "foundation/json/json.h"
#include "foundation/weather/air_quality.h"

namespace nimbrel {

// An answer of 48 hours is some 3 KiB.
inline constexpr std::size_t AIR_MAX_ANSWER_BYTES = std::size_t{1} << 20;

class AirAnswerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The air-quality request for the place: the current indices, pollutants and UV index, and the
// hourly UV index and US index for two days, in the place's own time.
std::string air_quality_url(const std::string& endpoint, double lat, double lon);

// Reads an answer: a `current` object of values, `hourly` equal-length arrays keyed by variable
// with `time` in the place's local time, and `utc_offset_seconds`. Throws AirAnswerError with the
// reason for any other shape; a value that is null is one not known.
AirQuality air_quality_from_answer(const Json& answer, double lat, double lon,
                                   TimePoint fetched_at);

}  // namespace nimbrel
