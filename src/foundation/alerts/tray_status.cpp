// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/tray_status.h"

#include "foundation/quakes/quake_text.h"
#include "foundation/text/number_text.h"

namespace nimbrel {

namespace {

std::string weather_line(const std::string& label, const std::optional<WeatherSnapshot>& weather) {
    if (!weather) return label + ": no weather yet";
    std::string parts;
    if (weather->temperature_c) parts = fixed(*weather->temperature_c, 1) + "°C";
    if (weather->windspeed_kmh)
        parts +=
            (parts.empty() ? "wind " : ", wind ") + fixed(*weather->windspeed_kmh, 1) + " km/h";
    return label + ": " + (parts.empty() ? "weather unavailable" : parts);
}

std::string quakes_line(const std::vector<QuakeEvent>* quakes,
                        const std::optional<std::size_t>* known_strongest) {
    if (quakes == nullptr) return "Earthquakes: no result yet";
    if (quakes->empty()) return "Earthquakes: none in the feed";
    std::string line =
        std::to_string(quakes->size()) + (quakes->size() == 1 ? " earthquake" : " earthquakes");
    const std::optional<std::size_t> strongest =
        known_strongest != nullptr ? *known_strongest : strongest_event(*quakes);
    if (strongest) {
        const QuakeEvent& e = (*quakes)[*strongest];
        line += ", strongest M" + one_decimal_or_dashes(e.mag) + " @ " + e.place;
    }
    return line;
}

}  // namespace

std::string tray_alert_line(const std::string& alerts) {
    return alerts.empty() ? "No alerts" : "ALERTS: " + alerts;
}

std::string tray_status_text(const std::string& label,
                             const std::optional<WeatherSnapshot>& weather,
                             const std::vector<QuakeEvent>* quakes, const std::string& alerts,
                             const std::optional<std::size_t>* strongest) {
    return weather_line(label, weather) + "\n" + quakes_line(quakes, strongest) + "\n" +
           tray_alert_line(alerts);
}

}  // namespace nimbrel
