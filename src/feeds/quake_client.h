// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <vector>

#include "foundation/json/json.h"
#include "foundation/records.h"

namespace nimbrel {

class QuakeFeedError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Origin times outside the years 1 to 9999 fail the fetch.
inline constexpr std::int64_t MIN_QUAKE_TIME_MS = -62135596800000;  // 0001-01-01 00:00:00
inline constexpr std::int64_t MAX_QUAKE_TIME_MS = 253402300799999;  // 9999-12-31 23:59:59.999

// The feed's events, newest first (stable for equal times). Features without usable
// coordinates or time are skipped; throws QuakeFeedError for the failures that end the fetch.
// The decoded feed is taken whole so that its texts move into the events instead of copying.
std::vector<QuakeEvent> quakes_from_feed(Json feed);

}  // namespace nimbrel
