// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/places/places.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/settings/settings.h"
#include "foundation/text/utf8.h"
#include "foundation/text/values.h"
#include "foundation/weather/weather_words.h"

namespace nimbrel {

namespace {

// Shared by load_places and store_places. Changing it would leave lists already saved unread.
constexpr std::string_view KEY = "places";

// The one test of whether two labels are the same, for loading and for unique_label alike, so a
// label that unique_label gives out is not dropped as a duplicate on the next load.
bool same_label(std::string_view a, std::string_view b) {
    return folded_for_comparison(a) == folded_for_comparison(b);
}

}  // namespace

std::vector<SavedPlace> load_places(const JsonObject& cfg, std::string_view watched_label) {
    std::vector<SavedPlace> places;
    const Json* list = cfg.find(KEY);
    if (list == nullptr || !list->is_array()) return places;
    for (const Json& entry : list->as_array()) {
        // Counts the places accepted, not the entries read, so malformed or repeated entries don't
        // use up the limit.
        if (places.size() == MAX_OTHER_PLACES) break;
        if (!entry.is_object()) continue;
        const JsonObject& o = entry.as_object();
        const Json* label = o.find("label");
        const std::optional<double> lat = finite_number_at(o, "lat");
        const std::optional<double> lon = finite_number_at(o, "lon");
        // A bad entry is skipped and the rest still load. The tests for a missing lat or lon must
        // come before valid_coordinates, which dereferences both.
        if (label == nullptr || !label->is_string() || label->as_string().empty() || !lat || !lon ||
            !valid_coordinates(*lat, *lon))
            continue;
        // The watched place's label comes first, then the earliest entry: of two entries with the
        // same label the later is dropped, even if its coordinates differ.
        const bool taken = same_label(watched_label, label->as_string()) ||
                           std::ranges::any_of(places, [&](const SavedPlace& p) {
                               return same_label(p.label, label->as_string());
                           });
        if (!taken) places.push_back({label->as_string(), *lat, *lon});
    }
    return places;
}

// Writes the list as given, without the limit or the label check. Whatever breaks those rules is
// lost at the next load_places, so callers must keep to them.
void store_places(const std::vector<SavedPlace>& places, JsonObject& cfg) {
    if (places.empty()) {
        // Removes the member instead of storing an empty array; load_places reads both as no
        // places.
        std::erase_if(cfg.members(), [](const JsonObject::Member& m) { return m.first == KEY; });
        return;
    }
    JsonArray list;
    for (const SavedPlace& p : places) {
        JsonObject o;
        o.set("label", p.label);
        o.set("lat", p.lat);
        o.set("lon", p.lon);
        list.emplace_back(std::move(o));
    }
    cfg.set(std::string(KEY), std::move(list));
}

PlaceLine place_line(const std::string& label, const WeatherSnapshot* reading, const Units& units,
                     bool watched) {
    PlaceLine line;
    line.label = label;
    line.watched = watched;
    // Without a reading, or without one of its values, the matching fields keep PlaceLine's
    // defaults.
    if (reading == nullptr) return line;
    if (reading->temperature_c)
        line.temperature = temperature_figure(*reading->temperature_c, units.temperature, 1) + " " +
                           std::string(temperature_sign(units.temperature));
    if (reading->windspeed_kmh) line.wind = wind_text(*reading->windspeed_kmh, units.wind);
    if (reading->weathercode) line.weather = weather_words(*reading->weathercode);
    return line;
}

std::string unique_label(std::string_view label, const std::vector<std::string>& taken) {
    const auto free = [&taken](std::string_view candidate) {
        return std::ranges::none_of(taken,
                                    [&](const std::string& t) { return same_label(t, candidate); });
    };
    if (free(label)) return std::string(label);
    // With "Home" and "Home (2)" taken, "Home" becomes "Home (3)". The loop ends because `taken`
    // is finite and each number gives a new candidate. A suffix already there is not parsed: a
    // taken "Home (2)" becomes "Home (2) (2)".
    for (int n = 2;; ++n) {
        std::string candidate = std::string(label) + " (" + std::to_string(n) + ")";
        if (free(candidate)) return candidate;
    }
}

}  // namespace nimbrel
