// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/json/json.h"
#include "foundation/warnings/official_warning.h"

namespace nimbrel {

// A busy place has a few dozen warnings with their polygons: some 100 KiB. Room for a storm.
inline constexpr std::size_t WARNINGS_MAX_ANSWER_BYTES = std::size_t{4} << 20;
// The answer to "which office covers this point" is a kilobyte.
inline constexpr std::size_t POINTS_MAX_ANSWER_BYTES = std::size_t{64} << 10;

class WarningsAnswerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The warnings in force at the point, and whether the service covers the point: four decimals,
// as the service asks.
std::string warnings_url(const std::string& endpoint, double lat, double lon);
std::string points_url(const std::string& endpoint, double lat, double lon);

// The header lines the service asks of every client: what is wanted, and who asks.
std::vector<std::string> warnings_request_headers();

// Reads the features of an alerts answer. A feature of a bad shape (not an object, without an id
// or an event, a time that is not a time) is left out; an answer that is no feature collection
// throws WarningsAnswerError with the reason. Nothing is filtered by status or time here.
std::vector<OfficialWarning> warnings_from_answer(const Json& answer);

// "2026-12-17T06:42:00-08:00" (or "Z"), with the offset kept; absent for anything else.
std::optional<OfficialTime> parse_official_time(std::string_view text);

}  // namespace nimbrel
