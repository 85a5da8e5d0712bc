// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/geo/geo.h"

namespace nimbrel {

// The world's land as the map draws it: rings of land polygons (closed) and the land boundary
// lines between countries, in degrees.
struct WorldOutline {
    std::vector<std::vector<GeoPoint>> land;
    std::vector<std::vector<GeoPoint>> borders;
};

// Reads the compact outline that scripts/convert-map writes; nullopt for anything else,
// including a file cut short.
std::optional<WorldOutline> decode_world_outline(std::string_view bytes);

}  // namespace nimbrel
