// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/tray_status.h"

#include "foundation/quakes/quake_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"

namespace nimbrel {

namespace {

// No snapshot and a snapshot without figures read differently: "no weather yet" against "weather
// unavailable". Either figure may be missing alone; "wind" takes a comma only when a temperature
// stands before it.
std::string weather_line(const std::string& label, const WeatherSnapshot* weather,
                         const Units& units) {
    if (weather == nullptr) return label + ": no weather yet";
    std::string parts;
    if (weather->temperature_c)
        parts = temperature_figure(*weather->temperature_c, units.temperature, 1) +
                std::string(temperature_sign(units.temperature));
    if (weather->windspeed_kmh)
        parts += (parts.empty() ? "wind " : ", wind ") +
                 wind_text(*weather->windspeed_kmh, units.wind, 1);
    return label + ": " + (parts.empty() ? "weather unavailable" : parts);
}

// `known_strongest` has three states: null means the caller has not looked, so the events are
// searched here; an empty optional means there is none, and no search is made; otherwise it is an
// index.
std::string quakes_line(const std::vector<QuakeEvent>* quakes,
                        const std::optional<std::size_t>* known_strongest) {
    if (quakes == nullptr) return "Earthquakes: no result yet";
    if (quakes->empty()) return "Earthquakes: none in the feed";
    std::string line =
        std::to_string(quakes->size()) + (quakes->size() == 1 ? " earthquake" : " earthquakes");
    const std::optional<std::size_t> strongest =
        known_strongest != nullptr ? *known_strongest : strongest_event(*quakes);
    if (strongest) {
        // The index is not checked, so a caller's own must have been found in this same list.
        const QuakeEvent& e = (*quakes)[*strongest];
        line += ", strongest M" + one_decimal_or_dashes(e.mag) + " @ " + e.place;
    }
    return line;
}

std::string marked(const std::string& line, const std::optional<TimePoint>& as_of) {
    return as_of ? line + " (" + as_of_text(*as_of) + ")" : line;
}

}  // namespace

std::string tray_alert_line(const std::string& alerts) {
    return alerts.empty() ? "No alerts" : "ALERTS: " + alerts;
}

// The time is added to whatever the weather or quakes line says, even "no result yet". The alert
// line takes none, and no newline follows it.
std::string tray_status_text(const std::string& label, const WeatherSnapshot* weather,
                             const std::vector<QuakeEvent>* quakes, const std::string& alerts,
                             const std::optional<std::size_t>* strongest, const Units& units,
                             const TrayAsOf& as_of) {
    return marked(weather_line(label, weather, units), as_of.weather) + "\n" +
           marked(quakes_line(quakes, strongest), as_of.quakes) + "\n" + tray_alert_line(alerts);
}

}  // namespace nimbrel
