// SPDX-License-Identifier: GPL-3.0-or-later
#include "cap_reader.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "foundation/text/shown_text.h"
#include "foundation/text/utf8.h"
#include "warnings_client.h"

namespace nimbrel {

namespace {

// An element's name without its namespace prefix: issuers write "alert" and "cap:alert" alike.
std::string_view local_name(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element && local_name(c) == name) return c;
    return {};
}

std::vector<pugi::xml_node> children(const pugi::xml_node& parent, std::string_view name) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element && local_name(c) == name) out.push_back(c);
    return out;
}

std::string raw_text(const pugi::xml_node& parent, std::string_view name) {
    return child(parent, name).child_value();
}

// At most `limit` bytes, cut before a character, not inside one.
std::string capped(std::string text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

// A text of the issuer's as it may be shown.
std::string shown(const pugi::xml_node& parent, std::string_view name, Lines lines) {
    return capped(shown_text(raw_text(parent, name), lines), CAP_TEXT_MAX_BYTES);
}

std::optional<OfficialTime> time_of(const pugi::xml_node& parent, std::string_view name) {
    const std::string text = raw_text(parent, name);
    return text.empty() ? std::nullopt : parse_official_time(text);
}

// Any other number text, as the standard reads it: kept out of line, so that the common case
// keeps its value in a register.
[[gnu::noinline]] bool general_number(std::string_view text, double& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// "-79.38": digits with an optional minus and point, as every issuer writes its coordinates,
// read by hand: libstdc++'s from_chars took most of the time of a large polygon's read. Whole
// digits below 2^53 over an exact power of ten give the correctly rounded value; any other text
// is left to the standard's reading.
bool read_number(std::string_view text, double& out) {
    static constexpr double TENS[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool minus = !text.empty() && text[0] == '-';
    std::uint64_t digits = 0;
    int count = 0, decimals = -1;
    for (std::size_t i = minus ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 15) return general_number(text, out);
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        if (decimals >= 0) ++decimals;
    }
    if (count == 0) return general_number(text, out);
    const double value = static_cast<double>(digits) / TENS[std::max(decimals, 0)];
    out = minus ? -value : value;
    return true;
}

std::optional<double> number(std::string_view text) {
    double value = 0;
    if (!read_number(text, value)) return std::nullopt;
    return value;
}

// "lat,lon": a point on the globe, else false.
bool read_point(std::string_view pair, GeoPoint& p) {
    const std::size_t comma = pair.find(',');
    return comma != std::string_view::npos && read_number(pair.substr(0, comma), p.lat) &&
           read_number(pair.substr(comma + 1), p.lon) && p.lat >= -90 && p.lat <= 90 &&
           p.lon >= -180 && p.lon <= 180;
}

std::optional<GeoPoint> point_of(std::string_view pair) {
    GeoPoint p{0, 0};
    if (!read_point(pair, p)) return std::nullopt;
    return p;
}

// The words of a text separated by blanks, each handed to `take` until it says stop. By hand:
// a string stream's words cost five times the read of a 100,000-point polygon.
template <typename Take>
void for_each_word(std::string_view text, Take take) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && blank(text[at])) ++at;
        if (at == text.size()) return;
        std::size_t end = at;
        while (end < text.size() && !blank(text[end])) ++end;
        if (!take(text.substr(at, end - at))) return;
        at = end;
    }
}

// "lat,lon lat,lon ...": a ring of at least four points, else none.
std::vector<GeoPoint> ring_of(std::string_view text) {
    std::vector<GeoPoint> ring;
    // Room for points as short as an issuer writes them ("52.5,13.4 "), so that a large ring
    // is not moved as it grows.
    ring.reserve(text.size() / 10 + 1);
    bool good = true;
    for_each_word(text, [&](std::string_view pair) {
        GeoPoint p{0, 0};
        good = read_point(pair, p);
        if (good) ring.push_back(p);
        return good;
    });
    return good && ring.size() >= 4 ? ring : std::vector<GeoPoint>{};
}

// "lat,lon radius_km".
std::optional<CapArea::Circle> circle_of(const std::string& text) {
    std::istringstream words(text);
    std::string centre, radius;
    if (!(words >> centre >> radius)) return std::nullopt;
    const std::optional<GeoPoint> c = point_of(centre);
    const std::optional<double> r = number(radius);
    if (!c || !r || *r < 0) return std::nullopt;
    return CapArea::Circle{*c, *r};
}

CapArea area_of(const pugi::xml_node& node) {
    CapArea area;
    area.description = shown(node, "areaDesc", Lines::Joined);
    for (const pugi::xml_node& p : children(node, "polygon"))
        if (std::vector<GeoPoint> ring = ring_of(p.child_value()); !ring.empty())
            area.polygons.push_back(std::move(ring));
    for (const pugi::xml_node& c : children(node, "circle"))
        if (const auto circle = circle_of(c.child_value())) area.circles.push_back(*circle);
    area.geocodes = !children(node, "geocode").empty();
    return area;
}

CapInfo info_of(const pugi::xml_node& node) {
    CapInfo info;
    info.language = raw_text(node, "language");
    if (info.language.empty()) info.language = "en-US";  // CAP's default
    info.event = shown(node, "event", Lines::Joined);
    info.severity = severity_from_text(raw_text(node, "severity")).value_or(Severity::Unknown);
    info.urgency = shown(node, "urgency", Lines::Joined);
    info.certainty = shown(node, "certainty", Lines::Joined);
    info.effective = time_of(node, "effective");
    info.onset = time_of(node, "onset");
    info.expires = time_of(node, "expires");
    info.sender_name = shown(node, "senderName", Lines::Joined);
    info.headline = shown(node, "headline", Lines::Joined);
    info.description = shown(node, "description", Lines::Kept);
    info.instruction = shown(node, "instruction", Lines::Kept);
    info.web = raw_text(node, "web");
    for (const pugi::xml_node& a : children(node, "area")) info.areas.push_back(area_of(a));
    return info;
}

std::vector<CapReference> references_of(const std::string& text) {
    std::vector<CapReference> out;
    std::istringstream words(text);
    for (std::string triple; words >> triple;) {
        const std::size_t first = triple.find(',');
        const std::size_t second =
            first == std::string::npos ? std::string::npos : triple.find(',', first + 1);
        if (second == std::string::npos) continue;
        out.push_back({triple.substr(0, first), triple.substr(first + 1, second - first - 1),
                       triple.substr(second + 1)});
    }
    return out;
}

// Whether the point lies in the ring (even-odd), the ring's longitudes and the point's taken
// within half a turn of the ring's first point, so that a ring across the antimeridian is one.
bool in_ring(const std::vector<GeoPoint>& ring, GeoPoint place) {
    const double base = ring.front().lon;
    const auto near_base = [base](double lon) {
        while (lon - base > 180) lon -= 360;
        while (lon - base < -180) lon += 360;
        return lon;
    };
    const double x = near_base(place.lon);
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const double xi = near_base(ring[i].lon), yi = ring[i].lat;
        const double xj = near_base(ring[j].lon), yj = ring[j].lat;
        if ((yi > place.lat) != (yj > place.lat) &&
            x < (xj - xi) * (place.lat - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

bool area_holds(const CapArea& area, GeoPoint place) {
    if (area.polygons.empty() && area.circles.empty()) return area.geocodes;
    // Even-odd over the area's polygons: one inside another cuts a hole in it.
    bool inside = false;
    for (const std::vector<GeoPoint>& ring : area.polygons)
        if (in_ring(ring, place)) inside = !inside;
    if (inside) return true;
    for (const CapArea::Circle& c : area.circles)
        if (great_circle_km(c.centre, place) <= c.radius_km) return true;
    return false;
}

std::string_view base_of(std::string_view tag) {
    return tag.substr(0, tag.find('-'));
}

bool same_text(std::string_view a, std::string_view b) {
    return folded_for_comparison(a) == folded_for_comparison(b);
}

}  // namespace

std::optional<CapMessage> read_cap(std::string_view bytes, std::string& why) {
    if (bytes.size() > CAP_MAX_BYTES) {
        why = "larger than " + std::to_string(CAP_MAX_BYTES) + " bytes";
        return std::nullopt;
    }
    pugi::xml_document doc;
    // XML's own entities and character references only: a document type is read past, never
    // fetched, and defines nothing.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default & ~pugi::parse_doctype,
                        pugi::encoding_utf8);
    if (!parsed) {
        why = std::string("not well-formed XML: ") + parsed.description() + " at byte " +
              std::to_string(parsed.offset);
        return std::nullopt;
    }
    const pugi::xml_node alert = child(doc, "alert");
    if (!alert) {
        why = "no CAP alert";
        return std::nullopt;
    }
    CapMessage m;
    m.identifier = raw_text(alert, "identifier");
    if (m.identifier.empty()) {
        why = "an alert without an identifier";
        return std::nullopt;
    }
    m.sender = raw_text(alert, "sender");
    m.sent = time_of(alert, "sent");
    m.status = raw_text(alert, "status");
    m.msg_type = raw_text(alert, "msgType");
    m.references = references_of(raw_text(alert, "references"));
    for (const pugi::xml_node& info : children(alert, "info")) m.infos.push_back(info_of(info));
    return m;
}

const CapInfo* info_in_language(const CapMessage& message, std::string_view language) {
    if (message.infos.empty()) return nullptr;
    for (const CapInfo& i : message.infos)
        if (same_text(i.language, language)) return &i;
    for (const CapInfo& i : message.infos)
        if (same_text(base_of(i.language), base_of(language))) return &i;
    for (const CapInfo& i : message.infos)
        if (same_text(base_of(i.language), "en")) return &i;
    return &message.infos.front();
}

bool covers(const CapInfo& info, GeoPoint place) {
    for (const CapArea& area : info.areas)
        if (area_holds(area, place)) return true;
    return false;
}

}  // namespace nimbrel
