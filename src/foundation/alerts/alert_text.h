// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/alerts/alert_rules.h"
#include "foundation/records.h"
#include "foundation/text/units.h"

namespace nimbrel {

// "Wind Alert: {km/h} km/h": the wind alert in the ALERTS line and in its notification.
std::string wind_headline(double kmh);

// "Shaking Alert: V (moderate) expected at {label}": the shaking alert's headline.
std::string shaking_alert_headline(double intensity, const std::string& label);

// The shaking alert on a line of its own: the headline, then the strongest event that reaches the
// level, "from M5.6 {place}, 42 km away"; empty when the alert does not hold.
std::string shaking_alert_line(const AlertState& state, const std::vector<QuakeEvent>& quakes,
                               const std::string& label,
                               DistanceUnit unit = DistanceUnit::Kilometres);

// The alerts that hold, joined with "  |  " (quake, wind, then nearby); empty when none holds.
// `label` names the watched place in the nearby alert, whose distance is in `unit`.
std::string alert_text(const AlertState& state, const std::vector<QuakeEvent>& quakes,
                       double mag_threshold, const std::string& label,
                       DistanceUnit unit = DistanceUnit::Kilometres);

// The ALERTS line while this run has heard neither the feed nor the watched place's weather and
// a fetch has failed since `since`: the alerts are not known, and the line says since when and,
// where the archive stands in, what was last known and as of when.
std::string unknown_alerts_text(TimePoint since, std::optional<TimePoint> last_known_at,
                                const std::string& last_known);

// The quake and wind alerts alone, as they stand with the nearby rule off. The quake rule weighs
// every event of the feed; events without a magnitude count as 0.0 only when no event has one.
std::string alert_text(const std::vector<QuakeEvent>& quakes,
                       const std::optional<WeatherSnapshot>& weather, double mag_threshold);

}  // namespace nimbrel
