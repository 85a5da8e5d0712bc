// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "foundation/geo/geo.h"
#include "foundation/quakes/shown_events.h"

namespace nimbrel {

// The events shown, in their order, as a spreadsheet takes them (RFC 4180: fields with a comma,
// a quote or a line break in double quotes, a quote doubled, CRLF after every record): time in
// UTC as ISO 8601, magnitude, depth, latitude, longitude, place, the intensity expected at
// `place` (its numeral and its value to a tenth) and the event's page.
std::string events_csv(const ShownEvents& events, GeoPoint place);

// The same events as a GeoJSON FeatureCollection in the agency's own layout (each a Point of
// longitude, latitude and depth, its properties named as the agency names them), with the
// intensity expected at `place` as "expected_mmi".
std::string events_geojson(const ShownEvents& events, GeoPoint place);

// "2026-12-17T14:15:30.123Z".
std::string iso_utc(TimePoint t);

}  // namespace nimbrel
