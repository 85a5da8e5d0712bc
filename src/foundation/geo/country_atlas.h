// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geo/geo.h"

namespace nimbrel {

class Json;

struct Country {
    std::string code;  // ISO 3166-1 alpha-2, lower case: "de"
    std::string name;  // the English short name: "Germany"
};

// The land of every country, to tell which country a place lies in.
class CountryAtlas {
  public:
    // Reads a GeoJSON feature collection of (multi)polygons, each with `properties.code` and
    // `properties.name`; none when the text is no such collection. A feature of another shape
    // is left out.
    static std::optional<CountryAtlas> from_geojson(std::string_view text);

    // The country whose land holds the point; none at sea.
    const Country* country_at(GeoPoint point) const;
    std::size_t size() const { return countries_.size(); }

  private:
    // One polygon: its outer ring first, its holes after, and the box around them.
    struct Land {
        std::size_t country = 0;
        double south = 0, north = 0, west = 0, east = 0;
        std::vector<std::vector<GeoPoint>> rings;
    };

    // A GeoJSON polygon's rings, its longitudes unwrapped; none without a ring.
    static std::optional<Land> land_of(const Json& polygon, std::size_t country);

    std::vector<Country> countries_;
    std::vector<Land> lands_;
};

// The atlas read the first time a thread asks, on that thread, from the text `load` gives then:
// reading it takes longer than a frame, and many runs never need it.
class LazyCountryAtlas {
  public:
    explicit LazyCountryAtlas(std::function<std::string()> load) : load_(std::move(load)) {}

    // Safe from any thread. None at sea, and none anywhere when the text could not be read.
    std::optional<Country> country_at(GeoPoint point) const;

  private:
    const std::function<std::string()> load_;
    mutable std::once_flag read_;
    mutable std::optional<CountryAtlas> atlas_;
};

}  // namespace nimbrel
