// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/alerts/alert_monitor.h"

#include "foundation/alerts/alert_text.h"
#include "shell/places/other_places.h"
#include "shell/places/place_reports.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"

namespace nimbrel {

namespace {

// Weighs the alert rules again whenever a feed, a place or a setting signals a change, and
// publishes the outcome. The constructor ties each signal to weigh() with a flag: true for the
// inputs of the ALERTS line, false for the rest. weigh() gathers the inputs, turns the settings as
// they stand into rules, and stores the result before emitting it, so a slot that calls alerts()
// finds the value it was handed.
AlertRules rules_of(const Settings& s) {
    return {s.mag_alert_threshold,
            {s.nearby_radius_km, s.nearby_min_mag},
            static_cast<int>(s.shaking_alert_level),
            notify_level(s.warnings_notify_from),
            s.warn_wind_ahead,
            s.warn_air,
            units_of(s).distance};
}

}  // namespace

AlertMonitor::AlertMonitor(const PlaceReports& reports, QObject* parent)
    : QObject(parent),
      reports_(reports),
      quakes_(reports.quake_watch()),
      settings_(reports.settings_model()) {
    const QuakeWatch& quakes = quakes_;
    const SettingsModel& settings = settings_;
    const PlaceWeather& watched = reports.watched_weather();
    const OtherPlaces& others = reports.other_places();
    // Neither slot takes the signal's arguments, since weigh() reads the current state itself;
    // that lets the two serve signals of different signatures.
    const auto line = [this] { weigh(true); };
    const auto quiet = [this] { weigh(false); };
    connect(&quakes, &QuakeWatch::result_changed, this, line);
    connect(&watched, &PlaceWeather::reading_changed, this, line);
    connect(&settings, &SettingsModel::alert_rules_applied, this, line);
    // The signals in a braced list must share one signature, or the list has no single type to
    // loop over.
    for (auto part : {&PlaceWeather::forecast_changed, &PlaceWeather::warnings_changed,
                      &PlaceWeather::air_changed})
        connect(&watched, part, this, quiet);
    connect(&others, &OtherPlaces::changed, this, quiet);
    connect(&others, &OtherPlaces::weather_changed, this, quiet);
    for (auto option : {&SettingsModel::wind_ahead_changed, &SettingsModel::warning_options_changed,
                        &SettingsModel::units_changed})
        connect(&settings, option, this, quiet);
    connect(&reports, &PlaceReports::moved_on, this, quiet);
}

void AlertMonitor::weigh(bool line_inputs) {
    // What the archive knew stands in on the views only: the alerts weigh this run's answers.
    AlertInputs inputs{std::make_shared<const std::vector<QuakeEvent>>(), quakes_.heard(),
                       reports_.all(), reports_.surveys()};
    // Until the feed is heard the list stays empty but not null, and heard() goes along with it,
    // so that no answer yet can be told from an answer without quakes.
    if (quakes_.heard()) inputs.quakes = quakes_.result();
    const AlertRules rules = rules_of(settings_.values());
    // This replaces the whole value, so the last_known fields can only be filled in after it.
    alerts_ = weigh_alerts(inputs, rules, line_inputs);
    // What the archive knew is not weighed as news, but the line may say what it held then.
    if (!quakes_.heard() && quakes_.archived_as_of()) {
        const Settings& s = settings_.values();
        // The archive's quakes are held to the current threshold and nearby rule, with shaking
        // switched off. The outcome only feeds the last_known text; the alerts weighed above stay
        // as they are.
        const AlertState then =
            evaluate_alerts(quakes_.all(), nullptr, rules.mag_threshold, {s.lat, s.lon},
                            rules.nearby, SHAKING_ALERT_OFF, &quakes_.survey());
        alerts_.last_known_at = quakes_.archived_as_of();
        alerts_.last_known_text =
            alert_text(then, quakes_.all(), rules.mag_threshold, s.location_label, rules.unit);
    }
    emit weighed(alerts_);
}

}  // namespace nimbrel
