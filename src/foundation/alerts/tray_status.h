// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/records.h"
#include "foundation/text/units.h"

namespace nimbrel {

// When what a line shows was fetched, for a line that shows what the archive last knew rather
// than this run's answer; none: the line is current.
struct TrayAsOf {
    std::optional<TimePoint> weather;
    std::optional<TimePoint> quakes;
};

// What the state looks like at a glance, in three lines: the place with its temperature and
// wind, the earthquakes with the strongest, and the alerts (`alerts` as the ALERTS line joins
// them; empty: none holds). `quakes` is null until the first result of the feed; their strongest
// is found here unless the caller knows it already (`strongest`). The weather in `units`. A line
// of what is not current ends with when it was: " (as of 2027-01-03 13:58 UTC)".
std::string tray_status_text(const std::string& label, const WeatherSnapshot* weather,
                             const std::vector<QuakeEvent>* quakes, const std::string& alerts,
                             const std::optional<std::size_t>* strongest = nullptr,
                             const Units& units = {}, const TrayAsOf& as_of = {});
inline std::string tray_status_text(const std::string& label,
                                    const std::optional<WeatherSnapshot>& weather,
                                    const std::vector<QuakeEvent>* quakes,
                                    const std::string& alerts,
                                    const std::optional<std::size_t>* strongest = nullptr,
                                    const Units& units = {}, const TrayAsOf& as_of = {}) {
    return tray_status_text(label, weather ? &*weather : nullptr, quakes, alerts, strongest, units,
                            as_of);
}

// The alert line alone: "ALERTS: ..." while one holds, else "No alerts".
std::string tray_alert_line(const std::string& alerts);

}  // namespace nimbrel
