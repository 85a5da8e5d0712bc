// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/quakes/event_export.h"

#include <cmath>
#include <string_view>

#include "foundation/json/json.h"
#include "foundation/quakes/quake_text.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/number_text.h"

namespace nimbrel {

namespace {

// A text field as RFC 4180 writes it: quoted when it holds a comma, a quote or a line break. A
// text that a spreadsheet would run as a formula is kept text by a leading apostrophe (the
// numbers are written here and are never one).
std::string field(const std::string& service_text) {
    const bool formula =
        !service_text.empty() &&
        std::string_view("=+-@\t\r").find(service_text.front()) != std::string_view::npos;
    // The apostrophe goes in before the test for quoting, so it ends up inside the quotes: =A,B
    // becomes '=A,B and then "'=A,B".
    std::string text = formula ? "'" + service_text : service_text;
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is written twice, so 5" deep becomes "5"" deep".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// An absent, NaN or infinite value gives an empty text, so the row keeps its column and the later
// ones do not shift.
std::string number(const std::optional<double>& v, int digits) {
    return v && std::isfinite(*v) ? fixed(*v, digits) : std::string();
}

// JSON has no NaN or infinity, so those become null just as an absent value does.
Json optional_json(const std::optional<double>& v) {
    return v && std::isfinite(*v) ? Json(*v) : Json(nullptr);
}

Json optional_json(const std::optional<std::int64_t>& v) {
    return v ? Json(*v) : Json(nullptr);
}

// Rounds towards the past, not towards zero, so half a millisecond before 1970 gives -1 and not 0.
// iso_utc rounds the same way, which keeps the two exports in step.
std::int64_t millis(TimePoint t) {
    return std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
}

}  // namespace

std::string iso_utc(TimePoint t) {
    using namespace std::chrono;
    const auto ms = floor<milliseconds>(t);
    // Flooring to the day leaves a remainder from zero up to just under 24 hours, even before
    // 1970: -1 ms falls on 1969-12-31 with 23:59:59.999 left over.
    const auto day = floor<days>(ms);
    const year_month_day date(day);
    const hh_mm_ss clock(ms - day);
    return zero_padded(static_cast<int>(date.year()), 4) + "-" +
           zero_padded(static_cast<unsigned>(date.month()), 2) + "-" +
           zero_padded(static_cast<unsigned>(date.day()), 2) + "T" +
           zero_padded(clock.hours().count(), 2) + ":" + zero_padded(clock.minutes().count(), 2) +
           ":" + zero_padded(clock.seconds().count(), 2) + "." +
           zero_padded(clock.subseconds().count(), 3) + "Z";
}

// Each row appends its fields in the order of the header, so a column added or moved must change
// in both. No events leaves the header alone.
std::string events_csv(const ShownEvents& events, GeoPoint place) {
    std::string out =
        "time,magnitude,depth_km,latitude,longitude,place,expected_intensity,expected_mmi,url\r\n";
    // An estimate of the row length that saves reallocations; longer rows still fit.
    out.reserve(out.size() + events.size() * 160);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const QuakeEvent& e = events[i];
        const std::optional<double> mmi = intensity_at(e, place);
        out += iso_utc(e.time_utc);
        out += ',' + number(e.mag, 2);
        out += ',' + number(e.depth_km, 2);
        out += ',' + fixed(e.lat, 4);
        out += ',' + fixed(e.lon, 4);
        out += ',' + field(e.place);
        // The level comes from the unrounded intensity, not from the one decimal in the next
        // column. Both columns are empty when there is no estimate.
        out += ',' + (mmi ? std::string(roman_numeral(intensity_level(*mmi))) : std::string());
        out += ',' + number(mmi, 1);
        out += ',' + field(e.url);
        out += "\r\n";
    }
    return out;
}

std::string events_geojson(const ShownEvents& events, GeoPoint place) {
    JsonArray features;
    features.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const QuakeEvent& e = events[i];
        JsonObject properties;
        properties.set("mag", optional_json(e.mag));
        properties.set("place", e.place);
        properties.set("time", millis(e.time_utc));
        properties.set("updated", e.updated_utc ? Json(millis(*e.updated_utc)) : Json(nullptr));
        properties.set("url", e.url);
        properties.set("status", e.status.empty() ? Json(nullptr) : Json(e.status));
        // Three states stay apart: null for not known, 0 for no and 1 for yes.
        properties.set("tsunami",
                       e.tsunami ? Json(std::int64_t{*e.tsunami ? 1 : 0}) : Json(nullptr));
        properties.set("alert", e.alert ? Json(pager_level_name(*e.alert)) : Json(nullptr));
        properties.set("mmi", optional_json(e.mmi));
        properties.set("cdi", optional_json(e.cdi));
        properties.set("felt", optional_json(e.felt));
        properties.set("sig", optional_json(e.sig));
        // Worked out for the given place, unlike mmi above, which is the event's own value.
        properties.set("expected_mmi", optional_json(intensity_at(e, place)));
        JsonObject geometry;
        geometry.set("type", "Point");
        // GeoJSON puts longitude before latitude, the reverse of the CSV columns.
        geometry.set("coordinates", JsonArray{Json(e.lon), Json(e.lat), optional_json(e.depth_km)});
        JsonObject feature;
        feature.set("type", "Feature");
        feature.set("properties", std::move(properties));
        feature.set("geometry", std::move(geometry));
        feature.set("id", e.id.empty() ? Json(nullptr) : Json(e.id));
        features.emplace_back(std::move(feature));
    }
    JsonObject collection;
    collection.set("type", "FeatureCollection");
    // Without events this is an empty array, so the result is still a complete collection.
    collection.set("features", std::move(features));
    return write_json(Json(std::move(collection)), KeyOrder::Held) + "\n";
}

}  // namespace nimbrel
