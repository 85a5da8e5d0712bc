// SPDX-License-Identifier: GPL-3.0-or-later
#include "quake_client.h"

#include <algorithm>
#include <cmath>

#include "foundation/quakes/quake_bounds.h"
#include "foundation/quakes/quake_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"

namespace nimbrel {

namespace {

// Read in place of a geometry that a feature does not have: it holds no "coordinates", so such a
// feature is skipped by the same test as one whose coordinates are unusable.
const Json EMPTY_OBJECT{JsonObject{}};

// Missing, null, false, zero and an empty text, list or object all count as empty. A big integer
// matches none of the tests and so counts as filled.
bool counts_as_empty(const Json* v) {
    if (v == nullptr || v->is_null()) return true;
    if (v->is_bool()) return !v->as_bool();
    if (v->is_int()) return v->as_int() == 0;
    if (v->is_double()) return v->as_double() == 0.0;
    if (v->is_string()) return v->as_string().empty();
    if (v->is_array()) return v->as_array().empty();
    if (v->is_object()) return v->as_object().empty();
    return false;
}

// Takes a mutable pointer because a text is moved out of the feed, which leaves the field's old
// value unspecified: read each such field only once. A number such as 42 is turned into text,
// while 0 or false gives the fallback, as an empty text does.
std::string text_or(Json* v, const char* fallback) {
    if (counts_as_empty(v)) return fallback;
    if (v->is_string()) return std::move(std::get<std::string>(v->value()));
    return plain_text(*v);
}

// Every failure here throws and so ends the whole fetch, where a missing or null time only skips
// its feature; the caller sorts those out first. The years allowed are checked by the caller too,
// not here.
std::int64_t time_millis(const Json& t) {
    if (t.is_int()) return t.as_int();
    if (t.is_bool()) return t.as_bool() ? 1 : 0;
    if (t.is_double()) {
        double d = t.as_double();
        if (!std::isfinite(d))
            throw QuakeFeedError("time is not a finite number: " + plain_text(d));
        if (auto ms = cut_to_whole(d)) return *ms;
        throw QuakeFeedError("time out of range: " + plain_text(d));
    }
    if (t.is_string()) {
        std::string_view text = trim_ascii(t.as_string());
        if (auto ms = parse_whole(text)) return *ms;
        // Only text that parse_whole refused gets this far. Digits after at most one sign are then
        // a number too large to hold, reported as out of range, while something like "12a" is an
        // invalid value.
        const bool signed_text = text.starts_with('-') || text.starts_with('+');
        if (all_digits(signed_text ? text.substr(1) : text))
            throw QuakeFeedError("time out of range: " + cut_text(t.as_string()));
        throw QuakeFeedError("invalid time value: '" + cut_text(t.as_string()) + "'");
    }
    if (t.is_big_int())
        throw QuakeFeedError("time out of range: " + cut_text(t.as_big_int().digits));
    throw QuakeFeedError("invalid time value: " + quoted_value(t));
}

// 0 or 1 (as a number or true / false); anything else says nothing.
std::optional<bool> tsunami_flag(const Json* v) {
    if (v == nullptr) return std::nullopt;
    if (v->is_bool()) return v->as_bool();
    // A number such as 2 or -1 gives no answer instead of counting as true.
    if (v->is_int() && (v->as_int() == 0 || v->as_int() == 1)) return v->as_int() == 1;
    if (v->is_double() && (v->as_double() == 0.0 || v->as_double() == 1.0))
        return v->as_double() == 1.0;
    return std::nullopt;
}

std::optional<PagerLevel> pager_level(const Json* v) {
    if (v == nullptr || !v->is_string()) return std::nullopt;
    return parse_pager_level(v->as_string());
}

// An intensity on the modified Mercalli scale (a number, I to XII); anything else says nothing.
std::optional<double> intensity_value(const Json* v) {
    if (v == nullptr || !(v->is_int() || v->is_double())) return std::nullopt;
    const double x = v->is_int() ? static_cast<double>(v->as_int()) : v->as_double();
    // NaN fails both comparisons and so gives nothing; 0 gives nothing as well, while 1 and 12
    // themselves are kept.
    return x >= 1.0 && x <= 12.0 ? std::optional(x) : std::nullopt;
}

// A count of felt reports: a whole number, 0 or more.
std::optional<std::int64_t> report_count(const Json* v) {
    if (v == nullptr) return std::nullopt;
    if (v->is_int()) return v->as_int() >= 0 ? std::optional(v->as_int()) : std::nullopt;
    // The upper bound has to be tested before the cast, since converting a double too large for
    // the integer type is undefined. Below 1e15 a double still holds whole numbers exactly: 12.0
    // gives 12, 12.5 gives nothing.
    if (v->is_double() && v->as_double() >= 0 && v->as_double() < 1e15 &&
        v->as_double() == std::floor(v->as_double()))
        return static_cast<std::int64_t>(v->as_double());
    return std::nullopt;
}

// The feature's identity: text as it stands; anything else says nothing.
std::string feature_id(const Json* v) {
    return v != nullptr && v->is_string() ? v->as_string() : std::string();
}

// When the agency last revised the event, in milliseconds as its time is; a value that is no
// whole number in the range of times says nothing.
std::optional<TimePoint> revision_time(const Json* v) {
    // Stricter than time_millis, which also takes doubles and texts, but milder on failure: a bad
    // revision time leaves the field absent and keeps the event.
    if (v == nullptr || !v->is_int()) return std::nullopt;
    const std::int64_t ms = v->as_int();
    if (ms < MIN_QUAKE_TIME_MS || ms > MAX_QUAKE_TIME_MS) return std::nullopt;
    return TimePoint(std::chrono::milliseconds(ms));
}

}  // namespace

// Each feature is tested for coordinates, then properties, then time, then its place on the globe,
// and only then are its texts moved into an event. The order decides the outcome: a feature with
// unusable coordinates is skipped before its properties or time could throw.
std::vector<QuakeEvent> quakes_from_feed(Json feed) {
    std::vector<QuakeEvent> events;
    Json* features = feed.is_object() ? feed.as_object().find("features") : nullptr;
    // A missing list, or a text or object in its place, gives no events; a number, true, false or
    // null throws below.
    if (features == nullptr || features->is_string() || features->is_object()) return events;
    if (!features->is_array())
        throw QuakeFeedError("'features' is not a list: " + quoted_value(*features));

    // An upper bound, as skipped features add nothing; it spares reallocation while events are
    // added.
    events.reserve(features->as_array().size());
    // Not const, unlike EMPTY_OBJECT, because the properties are later reached through mutable
    // pointers. It stays empty for the next feature: without a "time" the loop moves on before
    // changing anything.
    Json empty_properties{JsonObject{}};
    for (Json& feature : features->as_array()) {
        if (!feature.is_object()) continue;
        Json* props = feature.as_object().find("properties");
        const Json* geometry = feature.find("geometry");
        if (props == nullptr) props = &empty_properties;
        if (geometry == nullptr) geometry = &EMPTY_OBJECT;

        const Json* coords = geometry->find("coordinates");
        // Longitude, latitude and depth must all have an entry, which also keeps the reads of c[0]
        // to c[2] within the list.
        if (coords == nullptr || !coords->is_array() || coords->as_array().size() < 3) continue;
        if (!props->is_object())
            throw QuakeFeedError("feature properties is not an object: " + quoted_value(*props));

        const Json* time = props->find("time");
        if (time == nullptr || time->is_null()) continue;
        std::int64_t ms = time_millis(*time);
        // Both limits are themselves allowed; 253402300800000, one millisecond past the upper one,
        // throws.
        if (ms < MIN_QUAKE_TIME_MS || ms > MAX_QUAKE_TIME_MS)
            throw QuakeFeedError("time out of range: " + std::to_string(ms));

        const JsonArray& c = coords->as_array();
        // An event that cannot be placed on the globe is left out, and only it: the others of
        // the answer stand.
        const double lat = *safe_float(c[1], 0.0);
        // The feed gives longitude first, the reverse of the order used by on_the_globe and by the
        // event.
        const double lon = *safe_float(c[0], 0.0);
        if (!on_the_globe(lat, lon)) continue;
        const Json* mag = props->find("mag");
        JsonObject& p = props->as_object();
        // The values are matched to the event's fields by position, so their order must follow the
        // declaration of QuakeEvent. A null depth still counts as the third coordinate: [10, 20,
        // null] gives an event without a depth. Depth grows downwards, so its highest point is the
        // lower limit.
        QuakeEvent event{
            TimePoint(std::chrono::milliseconds(ms)),
            mag == nullptr || mag->is_null() ? std::nullopt
                                             : measured_within(safe_float(mag, std::nullopt),
                                                               LOWEST_MAGNITUDE, HIGHEST_MAGNITUDE),
            text_or(p.find("place"), "Unknown"),
            c[2].is_null()
                ? std::nullopt
                : measured_within(safe_float(c[2], std::nullopt), HIGHEST_DEPTH_KM, DEEPEST_KM),
            lat,
            lon,
            text_or(p.find("url"), ""),
            tsunami_flag(p.find("tsunami")),
            pager_level(p.find("alert")),
            intensity_value(p.find("mmi")),
            intensity_value(p.find("cdi")),
            report_count(p.find("felt")),
            feature_id(feature.find("id")),
            revision_time(p.find("updated")),
            text_or(p.find("status"), ""),
            report_count(p.find("sig")),
        };
        events.push_back(std::move(event));
    }
    // Strictly newer, so equal times compare false both ways. Sorting requires that, and the check
    // for sortedness then accepts ties; the stable sort leaves them in the feed's order.
    const auto newer = [](const QuakeEvent& a, const QuakeEvent& b) {
        return a.time_utc > b.time_utc;
    };
    // The published feed is already newest first; checking is cheaper than sorting.
    if (!std::is_sorted(events.begin(), events.end(), newer))
        std::stable_sort(events.begin(), events.end(), newer);
    return events;
}

}  // namespace nimbrel
