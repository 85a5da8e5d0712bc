// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>

namespace nimbrel {

// The orders the table and the map can show the events in. Events without the value sorted by
// go last; ties keep the feed's order (newest first).
enum class QuakeOrder { Newest, Strongest, Deepest, Nearest, ShakingHere };
inline constexpr std::array<const char*, 5> QUAKE_ORDER_CAPTIONS = {
    "Newest first", "Strongest first", "Deepest first", "Nearest first", "Shaking here"};

// Which events are shown. An empty filter keeps every event.
struct QuakeFilter {
    // Kept: events whose place contains this (UTF-8), compared case-insensitively in any script.
    std::string place;
    // Kept: events of at least this magnitude; those without one are left out.
    std::optional<double> min_mag;
    // Kept: only events whose shaking is expected to be felt at the watched place (II or more).
    bool felt_here_only = false;

    bool keeps_all() const { return place.empty() && !min_mag && !felt_here_only; }
    bool operator==(const QuakeFilter&) const = default;
};

}  // namespace nimbrel
