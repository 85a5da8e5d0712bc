// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/alerts/alert_monitor.h"

#include "foundation/alerts/alert_text.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"

namespace nimbrel {

AlertMonitor::AlertMonitor(const QuakeWatch& quakes, const PlaceWeather& weather,
                           const SettingsModel& settings, QObject* parent)
    : QObject(parent), quakes_(quakes), weather_(weather), settings_(settings) {
    connect(&quakes, &QuakeWatch::result_changed, this, &AlertMonitor::evaluate);
    connect(&weather, &PlaceWeather::reading_changed, this, &AlertMonitor::evaluate);
    connect(&settings, &SettingsModel::alert_rules_applied, this, &AlertMonitor::evaluate);
}

void AlertMonitor::rewrite_text() {
    const Settings& s = settings_.values();
    text_ = alert_text(state_, quakes_.fresh(), s.mag_alert_threshold, s.location_label,
                       units_of(s).distance);
}

void AlertMonitor::evaluate() {
    const Settings& s = settings_.values();
    weighed_at_ = {s.lat, s.lon};
    // What the archive knew stands in on the views only: the alerts weigh this run's answers.
    state_ = evaluate_alerts(quakes_.fresh(), weather_.fresh_reading(), s.mag_alert_threshold,
                             {s.lat, s.lon}, {s.nearby_radius_km, s.nearby_min_mag},
                             static_cast<int>(s.shaking_alert_level),
                             quakes_.heard() ? &quakes_.survey_at(weighed_at_) : nullptr);
    rewrite_text();
    emit evaluated(state_, text_);
}

}  // namespace nimbrel
