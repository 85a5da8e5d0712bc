// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records.h"
#include "foundation/text/units.h"

namespace nimbrel {

// A magnitude or a depth with one decimal, or "--" when the feed gave none.
std::string one_decimal_or_dashes(const std::optional<double>& value);

// The PAGER level as the feed writes it: "green", "yellow", "orange", "red".
const char* pager_level_name(PagerLevel level);
// The level a text names, in any case; none for any other text.
std::optional<PagerLevel> parse_pager_level(std::string_view text);

// What the feed flags about an event: "PAGER: orange", "Tsunami flag", or both joined by
// " | "; empty when it flags nothing.
std::string quake_flags_text(const QuakeEvent& event);

// Whether the flags call for attention that does not wait: a PAGER orange or red, or a
// tsunami flag.
bool flags_are_grave(const QuakeEvent& event);

// A depth as "12.5 km", or "--" when the feed gave none.
std::string depth_or_dashes(const std::optional<double>& depth_km);

// The line that describes one selected earthquake:
// "Selection: M4.6 | Depth 10.0 km | {place} | (lat, lon) | {url}", then the flags, if any.
std::string quake_selection_text(const QuakeEvent& event);

// "{km} km from {label}", the distance rounded to whole kilometres.
std::string distance_from(double km, const std::string& label,
                          DistanceUnit unit = DistanceUnit::Kilometres);

// "Nearby Quake: M{mag} {km} km from {label}": the head of the nearby alert, in the ALERTS line
// and in its notification. The event has a magnitude (the nearby rule takes no other).
std::string nearby_headline(const QuakeEvent& event, double km, const std::string& label,
                            DistanceUnit unit = DistanceUnit::Kilometres);

// The first of the events with the largest magnitude; none when no event has one. Any list of
// events that has size() and [] will do (the whole result, or the events shown).
template <typename Events>
std::optional<std::size_t> strongest_event(const Events& events) {
    std::optional<std::size_t> strongest;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].mag && (!strongest || *events[i].mag > *events[*strongest].mag))
            strongest = i;
    return strongest;
}

}  // namespace nimbrel
