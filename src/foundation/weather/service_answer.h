// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

#include "foundation/records.h"

namespace nimbrel {

// What each answer of the weather service about a place's hours says of itself (the forecast's,
// the air's): when it was fetched, for which place, and how the place's clocks relate to UTC
// and what they are called ("GMT", "CET").
struct ServiceAnswer {
    TimePoint fetched_at_utc;
    double lat = 0;
    double lon = 0;
    std::chrono::seconds utc_offset{0};
    std::string timezone_abbreviation;
};

}  // namespace nimbrel
