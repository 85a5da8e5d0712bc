// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "records.h"

namespace nimbrel {

// A magnitude or a depth with one decimal, or "--" when the feed gave none.
std::string one_decimal_or_dashes(const std::optional<double>& value);

// A depth as "12.5 km", or "--" when the feed gave none.
std::string depth_or_dashes(const std::optional<double>& depth_km);

// The line that describes one selected earthquake:
// "Selection: M4.6 | Depth 10.0 km | {place} | (lat, lon) | {url}".
std::string quake_selection_text(const QuakeEvent& event);

}  // namespace nimbrel
