// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/json/json.h"

namespace nimbrel {

// An instant of the UTC calendar clock, to the microsecond.
using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;

struct WeatherSnapshot {
    TimePoint fetched_at_utc;
    std::string location_label;
    double lat;
    double lon;
    std::optional<double> temperature_c{};
    std::optional<double> windspeed_kmh{};
    std::optional<double> winddirection_deg{};
    std::optional<std::int64_t> weathercode{};
    std::optional<std::int64_t> is_day{};
    std::optional<std::string> time_iso{};
    std::optional<JsonObject> raw{};
};

// The agency's estimate of an earthquake's impact (PAGER), from least to most.
enum class PagerLevel { Green, Yellow, Orange, Red };

struct QuakeEvent {
    TimePoint time_utc;
    std::optional<double> mag;
    std::string place;
    std::optional<double> depth_km;
    double lat;
    double lon;
    std::string url;
    // What the feed flags; absent when it says nothing usable.
    std::optional<bool> tsunami{};
    std::optional<PagerLevel> alert{};
    // The agency's own figures of the shaking, where it has them: ShakeMap's highest intensity,
    // the highest intensity of the felt reports and how many there are.
    std::optional<double> mmi{};
    std::optional<double> cdi{};
    std::optional<std::int64_t> felt{};
    // The agency's identity of the event (empty when the feed gives none), when it last revised
    // it, how far it has been reviewed ("automatic", "reviewed") and how significant it judges
    // it (the significant feed lists 600 and up). The archive keeps each revision.
    std::string id{};
    std::optional<TimePoint> updated_utc{};
    std::string status{};
    std::optional<std::int64_t> sig{};
};

// One match of a place search by name.
struct Place {
    std::string name;
    std::string region;  // the first-level division (state, province), may be empty
    std::string country;
    double lat;
    double lon;
    std::optional<std::int64_t> population{};
};

}  // namespace nimbrel
