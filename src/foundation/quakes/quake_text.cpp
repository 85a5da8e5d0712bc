// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/quakes/quake_text.h"

#include <algorithm>
#include <array>

#include "foundation/text/number_text.h"

namespace nimbrel {

// Composes the text shown for an earthquake and translates PAGER levels to and from their names.
// Small helpers supply the magnitude, depth, flags and distance, and the longer lines join them,
// so a missing figure reads the same wherever it appears.
std::string one_decimal_or_dashes(const std::optional<double>& value) {
    return value ? fixed(*value, 1) : "--";
}

std::string depth_or_dashes(const std::optional<double>& depth_km) {
    return depth_km ? fixed(*depth_km, 1) + " km" : "--";
}

namespace {

// Indexed by PagerLevel's value, so the order must match the enumerators. The names must stay in
// lower case, because parsing folds only the text it is given.
constexpr std::array<const char*, 4> PAGER_NAMES = {"green", "yellow", "orange", "red"};

}  // namespace

const char* pager_level_name(PagerLevel level) {
    return PAGER_NAMES[static_cast<std::size_t>(level)];
}

std::optional<PagerLevel> parse_pager_level(std::string_view text) {
    for (std::size_t i = 0; i < PAGER_NAMES.size(); ++i) {
        const std::string_view name = PAGER_NAMES[i];
        // Lengths must agree too: "ORANGE" gives index 2, but "orange " matches nothing.
        const bool same = std::ranges::equal(text, name, [](char a, char b) {
            return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
        });
        if (same) return static_cast<PagerLevel>(i);
    }
    return std::nullopt;
}

std::string quake_flags_text(const QuakeEvent& e) {
    std::string text;
    if (e.alert) text = std::string("PAGER: ") + pager_level_name(*e.alert);
    // A missing tsunami value counts as no flag. The separator is added only when a PAGER part
    // stands before it.
    if (e.tsunami.value_or(false)) text += text.empty() ? "Tsunami flag" : " | Tsunami flag";
    return text;
}

bool flags_are_grave(const QuakeEvent& e) {
    // The comparison relies on the levels rising from green to red; an event without an alert
    // level can be grave only through its tsunami flag.
    return e.tsunami.value_or(false) || (e.alert && *e.alert >= PagerLevel::Orange);
}

std::string quake_selection_text(const QuakeEvent& e) {
    std::string text = "Selection: M" + one_decimal_or_dashes(e.mag) + " | Depth " +
                       depth_or_dashes(e.depth_km) + " | " + e.place + " | (" + fixed(e.lat, 3) +
                       ", " + fixed(e.lon, 3) + ") | " + e.url;
    if (const std::string flags = quake_flags_text(e); !flags.empty()) text += " | " + flags;
    return text;
}

std::string distance_from(double km, const std::string& label, DistanceUnit unit) {
    return distance_text(km, unit) + " from " + label;
}

std::string nearby_headline(const QuakeEvent& e, double km, const std::string& label,
                            DistanceUnit unit) {
    return "Nearby Quake: M" + one_decimal_or_dashes(e.mag) + " " + distance_from(km, label, unit);
}

}  // namespace nimbrel
