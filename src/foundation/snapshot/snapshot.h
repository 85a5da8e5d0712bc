// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/json/json.h"
#include "foundation/records.h"

namespace nimbrel {

inline constexpr std::size_t SNAPSHOT_MAX_QUAKES = 200;

// What a snapshot file holds: the data in force at one moment.
struct SnapshotState {
    std::string app_title;
    std::string app_version;
    TimePoint saved_at;
    std::string location_label;
    double lat;
    double lon;
    const WeatherSnapshot* weather;
    const std::vector<QuakeEvent>& quakes;
};

// The snapshot document, members in their fixed order: app, saved_at_utc, location, weather
// (the answer as decoded, null when none or empty) and the newest earthquakes, at most
// SNAPSHOT_MAX_QUAKES.
Json snapshot_document(const SnapshotState& state);

}  // namespace nimbrel
