// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "foundation/json/json.h"
#include "foundation/records.h"
#include "foundation/warnings/official_warning.h"
#include "foundation/weather/air_quality.h"
#include "foundation/weather/forecast.h"

namespace nimbrel {

// The records as the archive keeps the last of each: JSON that reads back to the same record.
// Times are whole microseconds since 1970 (UTC), offsets whole seconds; an absent value is left
// out. Reading takes what it knows and gives none for a text that is not such a record (a
// damaged or foreign row), so that a bad row costs only itself.
Json reading_json(const WeatherSnapshot& reading);
std::optional<WeatherSnapshot> reading_from_json(const Json& json);

Json forecast_json(const Forecast& forecast);
std::optional<Forecast> forecast_from_json(const Json& json);

Json air_json(const AirQuality& air);
std::optional<AirQuality> air_from_json(const Json& json);

// The warnings heard at a place: whether the service covers it, and the list when it does.
Json warnings_json(const WarningsResult& result);
std::optional<WarningsResult> warnings_from_json(const Json& json);

}  // namespace nimbrel
