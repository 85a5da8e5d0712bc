// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "foundation/geo/country_atlas.h"

namespace nimbrel {

// The countries compiled into the program, read when a fetch first asks for a place's country.
std::shared_ptr<const LazyCountryAtlas> shipped_countries();

}  // namespace nimbrel
