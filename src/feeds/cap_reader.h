// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geo/geo.h"
#include "foundation/warnings/official_warning.h"

namespace nimbrel {

// One area of a CAP 1.2 message's info: its words, its polygons (closed rings of lat, lon), its
// circles, and whether it names geocodes (an area of geocodes alone draws nothing).
struct CapArea {
    struct Circle {
        GeoPoint centre;
        double radius_km = 0;
    };
    std::string description;
    std::vector<std::vector<GeoPoint>> polygons;
    std::vector<Circle> circles;
    bool geocodes = false;
};

// One info block: the message in one language.
struct CapInfo {
    std::string language;
    std::string event;
    Severity severity = Severity::Unknown;
    std::string urgency;
    std::string certainty;
    std::optional<OfficialTime> effective;
    std::optional<OfficialTime> onset;
    std::optional<OfficialTime> expires;
    std::string sender_name;
    std::string headline;
    std::string description;
    std::string instruction;
    std::string web;
    std::vector<CapArea> areas;
};

// An earlier message a message updates or cancels, as its references name it.
struct CapReference {
    std::string sender;
    std::string identifier;
    std::string sent;
    bool operator==(const CapReference&) const = default;
};

// A CAP 1.2 message (the OASIS Common Alerting Protocol) as an issuer publishes it.
struct CapMessage {
    std::string identifier;
    std::string sender;
    std::optional<OfficialTime> sent;
    std::string status;    // Actual, Exercise, System, Test, Draft
    std::string msg_type;  // Alert, Update, Cancel, Ack, Error
    std::vector<CapReference> references;
    std::vector<CapInfo> infos;
};

// A message larger than this is no warning of an issuer's: it is refused before it is read.
inline constexpr std::size_t CAP_MAX_BYTES = std::size_t{1} << 20;
// The most of one text of a message that is kept.
inline constexpr std::size_t CAP_TEXT_MAX_BYTES = 8000;

// The message in `bytes`; none, with `why` saying why, when it is larger than CAP_MAX_BYTES, is
// no well-formed XML, or is no CAP alert with an identifier. Nothing a document refers to is
// fetched and no entity but XML's own five is expanded; the texts shown lose control and
// direction characters and are cut at CAP_TEXT_MAX_BYTES.
std::optional<CapMessage> read_cap(std::string_view bytes, std::string& why);

// The info to show in `language` (a tag such as "de-DE"): the whole tag, then its base ("de"),
// then English of any region, then the first; none when the message has no info.
const CapInfo* info_in_language(const CapMessage& message, std::string_view language);

// Whether the place lies in the info's areas: in one of an area's polygons (a polygon inside
// another of the same area is a hole in it; a polygon across the antimeridian is read as one)
// or within a circle's radius. An area that draws nothing (geocodes alone) counts as holding
// the place, since the server gave it for the place's surroundings.
bool covers(const CapInfo& info, GeoPoint place);

}  // namespace nimbrel
