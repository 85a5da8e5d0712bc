// SPDX-License-Identifier: GPL-3.0-or-later
#include "alert_server_client.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "foundation/text/number_text.h"

namespace nimbrel {

namespace {

// Prepares queries to an alert server, reads its JSON answers and picks the warnings that hold at
// a place. The path runs from alert_boxes and area_query to the identifiers in the answer, and
// then, with the CAP messages already parsed by the caller, to cap_warnings. A missing or mistyped
// text field becomes empty text, while a list answer of the wrong outer shape throws
// AlertServerAnswerError. AlertServerMemory holds the only state kept between calls, behind a
// mutex so that threads can share it.
std::string text_at(const Json& object, std::string_view key) {
    const Json* value = object.find(key);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// The points of a circle's ring on the map: enough that it reads as round at any zoom.
constexpr int CIRCLE_STEPS = 72;

// Areas without a description are passed over before the separator is added, so two named areas
// around an unnamed one read "North; South".
std::string joined_areas(const CapInfo& info) {
    std::string text;
    for (const CapArea& area : info.areas) {
        if (area.description.empty()) continue;
        if (!text.empty()) text += "; ";
        text += area.description;
    }
    return text;
}

OfficialWarning warning_of(const CapMessage& m, const CapInfo& info, const std::string& source) {
    OfficialWarning w;
    w.id = m.identifier;
    // The event may be empty in a message, so the headline stands in for it; the sender's name
    // below falls back on the sender in the same way.
    w.event = info.event.empty() ? info.headline : info.event;
    w.severity = info.severity;
    w.urgency = info.urgency;
    w.certainty = info.certainty;
    w.headline = info.headline;
    w.description = info.description;
    w.instruction = info.instruction;
    w.area = joined_areas(info);
    w.sent = m.sent;
    w.effective = info.effective;
    w.onset = info.onset;
    w.expires = info.expires;
    w.status = m.status;
    w.message_type = m.msg_type;
    for (const CapReference& r : m.references) w.references.push_back(r.identifier);
    w.sender_name = info.sender_name.empty() ? m.sender : info.sender_name;
    w.source = source;
    for (const CapArea& area : info.areas) {
        // The holes of an area are not drawn: the map fills a warning's outer rings.
        for (const std::vector<GeoPoint>& ring : area.polygons) w.rings.push_back(ring);
        // A warning carries only rings, so a circle is turned into one of CIRCLE_STEPS points to
        // be drawn like a polygon.
        for (const CapArea::Circle& c : area.circles)
            w.rings.push_back(small_circle(c.centre, c.radius_km, CIRCLE_STEPS));
    }
    return w;
}

}  // namespace

std::vector<AlertBox> alert_boxes(GeoPoint place) {
    const double lat = std::clamp(place.lat, -90.0, 90.0);
    const double lon = wrap_longitude(place.lon);
    // Near a pole the box is cut off at 90 degrees and does not continue on the far side.
    const double south = std::max(-90.0, lat - ALERT_BOX_REACH_DEG);
    const double north = std::min(90.0, lat + ALERT_BOX_REACH_DEG);
    const double west = lon - ALERT_BOX_REACH_DEG;
    const double east = lon + ALERT_BOX_REACH_DEG;
    if (west < -180) return {{south, north, -180, east}, {south, north, west + 360, 180}};
    // A box across the 180th meridian is split in two, so that each has its west below its east.
    // With a reach of 1 degree at 179.5 E, the boxes run from 178.5 to 180 and from -180 to
    // -179.5.
    if (east > 180) return {{south, north, west, 180}, {south, north, -180, east - 360}};
    return {{south, north, west, east}};
}

QueryParams area_query(const AlertBox& box) {
    return {{"min_lat", fixed(box.min_lat, 4)},
            {"max_lat", fixed(box.max_lat, 4)},
            {"min_lon", fixed(box.min_lon, 4)},
            {"max_lon", fixed(box.max_lon, 4)}};
}

// No slash is added, so `path` has to begin with one; those at the end of `server` are removed
// first to avoid a double.
std::string alert_server_path(const std::string& server, std::string_view path) {
    std::string url = server;
    while (!url.empty() && url.back() == '/') url.pop_back();
    url.append(path);
    return url;
}

bool is_uuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The dashes part the 32 hex digits into groups of 8, 4, 4, 4 and 12, which makes 36
        // characters in all.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast is needed because isxdigit is undefined for a negative char. Both letter cases
        // pass.
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::vector<std::string> alert_ids_from_answer(const Json& answer) {
    if (!answer.is_array()) throw AlertServerAnswerError("the alert server's answer is no list");
    std::vector<std::string> ids;
    // Drops repeats while `ids` keeps the server's order. Items that are no UUID are skipped and
    // do not fail the answer.
    std::set<std::string> seen;
    for (const Json& item : answer.as_array())
        if (item.is_string() && is_uuid(item.as_string()) && seen.insert(item.as_string()).second)
            ids.push_back(item.as_string());
    return ids;
}

std::vector<WarningSource> warning_sources_from_answer(const Json& answer) {
    const Json* results = answer.find("results");
    if (results == nullptr || !results->is_array())
        throw AlertServerAnswerError("the alert server's answer names no sources");
    std::vector<WarningSource> sources;
    for (const Json& item : results->as_array()) {
        // A source counts as unofficial unless the answer says true outright, and one without a
        // name is dropped.
        WarningSource s{text_at(item, "name"), false, text_at(item, "cap_alert_feed_status")};
        if (const Json* official = item.find("source_is_official"); official && official->is_bool())
            s.official = official->as_bool();
        if (!s.name.empty()) sources.push_back(std::move(s));
    }
    return sources;
}

// Only the exact status "operating" counts. A name listed twice is given once, at its first place.
std::vector<std::string> operating_sources(const std::vector<WarningSource>& sources) {
    std::vector<std::string> names;
    for (const WarningSource& s : sources)
        if (s.feed_status == "operating" && std::ranges::find(names, s.name) == names.end())
            names.push_back(s.name);
    return names;
}

AlertServerStatus server_status_from_answer(const Json& answer) {
    AlertServerStatus s{text_at(answer, "server_version"), text_at(answer, "server_operator"),
                        text_at(answer, "privacy_notice"), text_at(answer, "terms_of_service"), 0};
    // Clamped while still 64 bits wide, so 5,000,000,000 becomes 1000 before the cast to int.
    // Without a whole number here the congestion stays 0.
    if (const Json* c = answer.find("congestion_state"); c != nullptr && c->is_int())
        s.congestion = static_cast<int>(std::clamp<std::int64_t>(c->as_int(), 0, 1000));
    return s;
}

std::vector<OfficialWarning> cap_warnings(const std::vector<const CapMessage*>& messages,
                                          std::string_view language, GeoPoint place,
                                          const std::string& source) {
    // A message is named by its sender and identifier.
    std::set<std::pair<std::string, std::string>> replaced;
    // The replaced messages are gathered in a pass of their own, so the order of the list doesn't
    // matter. With alert A, update B naming A and cancel C naming B, both A and B are replaced and
    // no warning is left. An update removes the older message even when it no longer covers the
    // place itself.
    for (const CapMessage* m : messages)
        if (m->status == "Actual" && (m->msg_type == "Update" || m->msg_type == "Cancel"))
            for (const CapReference& r : m->references) replaced.insert({r.sender, r.identifier});
    std::vector<OfficialWarning> warnings;
    for (const CapMessage* m : messages) {
        // A cancel has done its work in the first pass and is never shown as a warning.
        if (m->status != "Actual" || m->msg_type == "Cancel") continue;
        if (m->msg_type != "Alert" && m->msg_type != "Update") continue;
        if (replaced.contains({m->sender, m->identifier})) continue;
        const CapInfo* info = info_in_language(*m, language);
        // A message with no usable info block, or whose chosen block does not cover the place, is
        // left out.
        if (info == nullptr || !covers(*info, place)) continue;
        warnings.push_back(warning_of(*m, *info, source));
    }
    return warnings;
}

bool AlertServerMemory::first_to_ask_status() {
    std::lock_guard lock(mutex_);
    // The exchange returns the old value, so the first caller alone gets true. Testing and setting
    // under one lock keeps two threads from both being first, and the flag is set on asking,
    // whether or not an answer comes.
    return !std::exchange(asked_, true);
}

void AlertServerMemory::set_status(AlertServerStatus status) {
    std::lock_guard lock(mutex_);
    status_ = std::move(status);
}

std::optional<AlertServerStatus> AlertServerMemory::status() const {
    // The returned copy is made while the lock is held, so a later set_status can't change what
    // the caller has.
    std::lock_guard lock(mutex_);
    return status_;
}

}  // namespace nimbrel
