// SPDX-License-Identifier: GPL-3.0-or-later
#include "warnings_client.h"

#include "forecast_client.h"
#include "foundation/program_version.h"
#include "foundation/text/number_text.h"
#include "foundation/text/shown_text.h"

namespace nimbrel {

namespace {

// A feature's text field; empty when absent or not a text.
std::string text_at(const Json& properties, std::string_view key) {
    const Json* value = properties.find(key);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// Thrown by time_at and caught in warning_of, so an unreadable time costs one warning and not the
// whole answer.
struct BadFeature {};

// A time field: absent when missing or null, BadFeature when it is there but no time.
std::optional<OfficialTime> time_at(const Json& properties, std::string_view key) {
    const Json* value = properties.find(key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    // A value that is not a text, such as a number, ends in the same BadFeature as a text that
    // cannot be read.
    std::optional<OfficialTime> time =
        value->is_string() ? parse_official_time(value->as_string()) : std::nullopt;
    if (!time) throw BadFeature{};
    return time;
}

// Anything but an integer or a double gives nothing, which makes ring_of give up the whole ring.
std::optional<double> coordinate(const Json& value) {
    if (value.is_int()) return static_cast<double>(value.as_int());
    if (value.is_double()) return value.as_double();
    return std::nullopt;
}

// A ring of [lon, lat] pairs; empty when any pair is of another shape.
std::vector<GeoPoint> ring_of(const Json& ring) {
    std::vector<GeoPoint> points;
    if (!ring.is_array()) return points;
    for (const Json& pair : ring.as_array()) {
        // One bad pair discards the points already read, since a ring with a corner left out would
        // outline another area. Entries after the second, such as a height, are ignored.
        if (!pair.is_array() || pair.as_array().size() < 2) return {};
        const auto lon = coordinate(pair.as_array()[0]);
        const auto lat = coordinate(pair.as_array()[1]);
        if (!lon || !lat || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) return {};
        // The order is swapped here: the pair has longitude first, GeoPoint takes latitude first.
        points.push_back({*lat, *lon});
    }
    return points;
}

// The outer ring of each polygon, for a Polygon or a MultiPolygon; a geometry of another shape
// draws nothing, and the warning stands without it.
std::vector<std::vector<GeoPoint>> rings_of(const Json* geometry) {
    std::vector<std::vector<GeoPoint>> rings;
    if (geometry == nullptr || !geometry->is_object()) return rings;
    const Json* type = geometry->find("type");
    const Json* coordinates = geometry->find("coordinates");
    if (type == nullptr || !type->is_string() || coordinates == nullptr || !coordinates->is_array())
        return rings;
    const auto add_polygon = [&rings](const Json& polygon) {
        // Calling front() on an empty list is undefined, so emptiness is tested first.
        if (!polygon.is_array() || polygon.as_array().empty()) return;
        // Only the first ring is read, so holes in a polygon are not kept. Fewer than three points
        // enclose no area; the same test drops the empty ring that ring_of returns for bad pairs.
        if (std::vector<GeoPoint> ring = ring_of(polygon.as_array().front()); ring.size() >= 3)
            rings.push_back(std::move(ring));
    };
    // The coordinates of a Polygon are its list of rings; those of a MultiPolygon are a list of
    // such lists, one level deeper, and a polygon that fails leaves the others in place.
    if (type->as_string() == "Polygon") {
        add_polygon(*coordinates);
    } else if (type->as_string() == "MultiPolygon") {
        for (const Json& polygon : coordinates->as_array()) add_polygon(polygon);
    }
    return rings;
}

// Entries without an identifier are passed over, and the rest keep their order.
std::vector<std::string> references_of(const Json& properties) {
    std::vector<std::string> ids;
    const Json* references = properties.find("references");
    if (references == nullptr || !references->is_array()) return ids;
    for (const Json& ref : references->as_array())
        if (std::string id = text_at(ref, "identifier"); !id.empty()) ids.push_back(std::move(id));
    return ids;
}

// Returns nothing to drop this one feature. That happens when the properties, the id or the event
// name are missing, or when a time is present but unreadable; other gaps leave a field empty or
// absent.
std::optional<OfficialWarning> warning_of(const Json& feature) {
    const Json* properties = feature.find("properties");
    if (properties == nullptr || !properties->is_object()) return std::nullopt;
    const Json& p = *properties;
    OfficialWarning w;
    w.id = text_at(p, "id");
    // What is shown and told is cleaned once, here; the identities stay as the service has them.
    w.event = shown_text(text_at(p, "event"), Lines::Joined);
    // Tested after the cleaning, so an event name of which shown_text leaves nothing drops the
    // warning too.
    if (w.id.empty() || w.event.empty()) return std::nullopt;
    // A severity that is missing or not recognised becomes Unknown and does not cost the warning.
    w.severity = severity_from_text(text_at(p, "severity")).value_or(Severity::Unknown);
    w.urgency = shown_text(text_at(p, "urgency"), Lines::Joined);
    w.certainty = shown_text(text_at(p, "certainty"), Lines::Joined);
    w.headline = shown_text(text_at(p, "headline"), Lines::Joined);
    w.description = shown_text(text_at(p, "description"), Lines::Kept);
    w.instruction = shown_text(text_at(p, "instruction"), Lines::Kept);
    w.area = shown_text(text_at(p, "areaDesc"), Lines::Joined);
    w.status = text_at(p, "status");
    w.message_type = text_at(p, "messageType");
    w.sender_name = shown_text(text_at(p, "senderName"), Lines::Joined);
    w.references = references_of(p);
    w.page = text_at(p, "@id");
    // The feature's own "id" serves when the properties have no "@id"; the page may still end up
    // empty.
    if (w.page.empty()) w.page = text_at(feature, "id");
    // A missing or null time just stays absent. The first unreadable one leaves the block, and the
    // half-filled warning is discarded.
    try {
        w.sent = time_at(p, "sent");
        w.effective = time_at(p, "effective");
        w.onset = time_at(p, "onset");
        w.expires = time_at(p, "expires");
        w.ends = time_at(p, "ends");
    } catch (const BadFeature&) {
        return std::nullopt;
    }
    // Read last, so no rings are built for a feature that has already been dropped.
    w.rings = rings_of(feature.find("geometry"));
    return w;
}

// Latitude comes first, unlike in the answer's coordinates. Four decimals place the point to
// within about ten metres.
std::string point_text(double lat, double lon) {
    return fixed(lat, 4) + "," + fixed(lon, 4);
}

}  // namespace

// The path is appended as it stands, so an endpoint ending in "/" would give a double slash;
// points_url behaves the same.
std::string warnings_url(const std::string& endpoint, double lat, double lon) {
    return endpoint + "/alerts/active?point=" + point_text(lat, lon);
}

std::string points_url(const std::string& endpoint, double lat, double lon) {
    return endpoint + "/points/" + point_text(lat, lon);
}

// Whole header lines, the form HttpOptions::headers takes. The first asks for GeoJSON, the layout
// of features and geometries that warnings_from_answer reads.
std::vector<std::string> warnings_request_headers() {
    return {"Accept: application/geo+json",
            std::string("User-Agent: Nimbrel/") + APP_VERSION + " (" + PROJECT_URL + ")"};
}

// Reads by position: 19 characters of date and time, an optional fraction, then a zone that must
// be "Z" or of the form "+05:30". A time without a zone is refused, because its instant would be
// unknown.
std::optional<OfficialTime> parse_official_time(std::string_view text) {
    if (text.size() < 20) return std::nullopt;
    const auto local = parse_local_minute(text.substr(0, 19));
    if (!local) return std::nullopt;
    std::string_view zone = text.substr(19);
    // Fractions of a second are allowed and dropped.
    if (zone.starts_with('.')) {
        // Starts at 1 to count the point itself, so 1 after the loop means that no digit followed
        // it. For ".250Z" it reaches 4, and "Z" is left as the zone.
        std::size_t digits = 1;
        while (digits < zone.size() && zone[digits] >= '0' && zone[digits] <= '9') ++digits;
        if (digits == 1) return std::nullopt;
        zone.remove_prefix(digits);
    }
    std::chrono::seconds offset{0};
    if (zone != "Z") {
        // The length is tested first, which keeps the indexing within the text. "+0530", without
        // the colon, is refused.
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':')
            return std::nullopt;
        const auto hours = parse_whole(zone.substr(1, 2));
        const auto minutes = parse_whole(zone.substr(4, 2));
        // The digit tests refuse a signed pair such as "-5", which the upper limits alone would
        // let through.
        if (!hours || !minutes || *hours > 23 || *minutes > 59 || !all_digits(zone.substr(1, 2)) ||
            !all_digits(zone.substr(4, 2)))
            return std::nullopt;
        // The sign covers hours and minutes together: "-05:30" becomes minus 19800 seconds.
        offset = std::chrono::hours(*hours) + std::chrono::minutes(*minutes);
        if (zone[0] == '-') offset = -offset;
    }
    // Local time less its offset is UTC: 12:00 at -05:00 gives 17:00. The offset is returned as
    // well, since the local time cannot be recovered from the instant alone.
    return OfficialTime{std::chrono::time_point_cast<TimePoint::duration>(*local - offset), offset};
}

// Throws only when the answer as a whole has the wrong shape, so a caller can tell that apart from
// an empty list, which is a valid answer. Unusable features are left out without notice, and the
// rest keep the order of the answer.
std::vector<OfficialWarning> warnings_from_answer(const Json& answer) {
    if (!answer.is_object()) throw WarningsAnswerError("the answer is not an object");
    const Json* features = answer.find("features");
    if (features == nullptr || !features->is_array())
        throw WarningsAnswerError("'features' is missing or not a list");
    std::vector<OfficialWarning> warnings;
    for (const Json& feature : features->as_array())
        if (std::optional<OfficialWarning> w = warning_of(feature))
            warnings.push_back(std::move(*w));
    return warnings;
}

}  // namespace nimbrel
