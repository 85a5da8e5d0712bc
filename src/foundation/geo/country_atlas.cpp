// SPDX-License-Identifier: GPL-3.0-or-later
#include "country_atlas.h"

#include <algorithm>

#include "foundation/json/json.h"

namespace nimbrel {

namespace {

// Far more than the file's 100,000 positions need, and a bound on what a damaged one costs.
constexpr std::size_t ATLAS_MAX_VALUES = 1'000'000;

std::string text_at(const Json& object, std::string_view key) {
    const Json* value = object.find(key);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

std::optional<double> number_of(const Json& value) {
    if (value.is_double()) return value.as_double();
    if (value.is_int()) return static_cast<double>(value.as_int());
    return std::nullopt;
}

// A GeoJSON ring: positions of longitude and latitude.
std::vector<GeoPoint> ring_of(const Json& ring) {
    std::vector<GeoPoint> points;
    if (!ring.is_array()) return points;
    points.reserve(ring.as_array().size());
    for (const Json& position : ring.as_array()) {
        if (!position.is_array() || position.as_array().size() < 2) return {};
        const auto lon = number_of(position.as_array()[0]);
        const auto lat = number_of(position.as_array()[1]);
        if (!lon || !lat) return {};
        points.push_back({*lat, *lon});
    }
    return points;
}

// A ring that crosses the antimeridian jumps by a turn between two points: from there on its
// longitudes are carried on past 180 degrees (or below -180), so that it reads as one ring.
void unwrap(std::vector<GeoPoint>& ring) {
    double shift = 0;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const double step = ring[i].lon + shift - ring[i - 1].lon;
        if (step > 180) shift -= 360;
        if (step < -180) shift += 360;
        ring[i].lon += shift;
    }
}

// Even-odd in degrees, the ring's longitudes as unwrapped.
bool in_ring(const std::vector<GeoPoint>& ring, GeoPoint p) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const GeoPoint a = ring[i], b = ring[j];
        if ((a.lat > p.lat) != (b.lat > p.lat) &&
            p.lon < (b.lon - a.lon) * (p.lat - a.lat) / (b.lat - a.lat) + a.lon)
            inside = !inside;
    }
    return inside;
}

}  // namespace

std::optional<CountryAtlas::Land> CountryAtlas::land_of(const Json& polygon, std::size_t country) {
    if (!polygon.is_array()) return std::nullopt;
    Land land{country, 90, -90, 540, -540, {}};
    for (const Json& ring : polygon.as_array())
        if (std::vector<GeoPoint> points = ring_of(ring); points.size() >= 4) {
            unwrap(points);
            land.rings.push_back(std::move(points));
        }
    if (land.rings.empty()) return std::nullopt;
    for (const GeoPoint& p : land.rings.front()) {
        land.south = std::min(land.south, p.lat);
        land.north = std::max(land.north, p.lat);
        land.west = std::min(land.west, p.lon);
        land.east = std::max(land.east, p.lon);
    }
    return land;
}

std::optional<CountryAtlas> CountryAtlas::from_geojson(std::string_view text) {
    Json doc;
    try {
        doc = parse_json(text, {64, ATLAS_MAX_VALUES});
    } catch (const JsonParseError&) {
        return std::nullopt;
    }
    const Json* features = doc.find("features");
    if (features == nullptr || !features->is_array()) return std::nullopt;
    CountryAtlas atlas;
    for (const Json& feature : features->as_array()) {
        const Json* properties = feature.find("properties");
        const Json* geometry = feature.find("geometry");
        if (properties == nullptr || geometry == nullptr) continue;
        Country country{text_at(*properties, "code"), text_at(*properties, "name")};
        const Json* coordinates = geometry->find("coordinates");
        const std::string type = text_at(*geometry, "type");
        if (country.code.empty() || coordinates == nullptr || !coordinates->is_array()) continue;
        JsonArray polygons;
        if (type == "Polygon")
            polygons.push_back(*coordinates);
        else if (type == "MultiPolygon")
            polygons = coordinates->as_array();
        else
            continue;
        const std::size_t index = atlas.countries_.size();
        for (const Json& polygon : polygons)
            if (std::optional<Land> land = land_of(polygon, index))
                atlas.lands_.push_back(std::move(*land));
        atlas.countries_.push_back(std::move(country));
    }
    if (atlas.countries_.empty()) return std::nullopt;
    return atlas;
}

const Country* CountryAtlas::country_at(GeoPoint point) const {
    const double lon = wrap_longitude(point.lon);
    // An enclave (the Vatican in Rome) lies on its surrounding country's land too, which the
    // file does not cut around it: the smallest land that holds the place is its country's.
    const Land* found = nullptr;
    const auto box = [](const Land& l) { return (l.north - l.south) * (l.east - l.west); };
    for (const Land& land : lands_) {
        if (point.lat < land.south || point.lat > land.north) continue;
        if (found != nullptr && box(land) >= box(*found)) continue;
        // A ring carried past the antimeridian holds the place a turn east or west of it.
        for (const double x : {lon, lon + 360, lon - 360}) {
            if (x < land.west || x > land.east) continue;
            bool inside = false;
            for (const std::vector<GeoPoint>& ring : land.rings)
                if (in_ring(ring, {point.lat, x})) inside = !inside;
            if (inside) {
                found = &land;
                break;
            }
        }
    }
    return found != nullptr ? &countries_[found->country] : nullptr;
}

std::optional<Country> LazyCountryAtlas::country_at(GeoPoint point) const {
    std::call_once(read_, [this] { atlas_ = CountryAtlas::from_geojson(load_()); });
    if (!atlas_) return std::nullopt;
    const Country* country = atlas_->country_at(point);
    return country != nullptr ? std::optional<Country>(*country) : std::nullopt;
}

}  // namespace nimbrel
