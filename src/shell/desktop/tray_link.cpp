// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/desktop/tray_link.h"

#include "foundation/alerts/alert_text.h"
#include "foundation/alerts/tray_status.h"
#include "foundation/quakes/shaking.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/app/app_core.h"
#include "shell/desktop/tray.h"
#include "shell/places/place_reports.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "widgets/qt_text.h"

namespace nimbrel {

TrayLink::TrayLink(AppCore& core, Tray& tray) : QObject(&tray), core_(core), tray_(tray) {
    connect(&core.alerts(), &AlertMonitor::weighed, this, &TrayLink::_update_tray);
    connect(&core.settings(), &SettingsModel::location_changed, this, &TrayLink::_update_tray);
    _update_tray();
}

void TrayLink::_update_tray() {
    const AlertsNow& alerts = core_.alerts().alerts();
    const QuakeWatch& quakes = core_.quakes();
    const Settings& s = core_.settings().values();
    const SavedPlace watched{s.location_label, s.lat, s.lon};
    const Units units = units_of(s);
    const PlaceReport report = core_.reports().watched();
    // The feed's result, this run's or what the archive knew of it, each line marked as of its
    // time while it stands in.
    const bool quakes_known = quakes.heard() || quakes.archived_as_of();
    const TrayAsOf as_of{report.as_of.reading, quakes.archived_as_of()};
    std::string tooltip = tray_status_text(
        s.location_label, report.reading.get(), quakes_known ? &quakes.all() : nullptr, alerts.text,
        quakes_known ? &quakes.survey_at(watched.point()).strongest : nullptr, units, as_of);
    // The official warnings in force are named; one told of marks the icon too.
    if (report.warnings && !report.warnings->empty())
        tooltip += "\nWarnings: " + warnings_line(*report.warnings);
    const bool warned = !warnings_told_of(alerts, watched).empty();
    // The shaking expected at the place: the strongest, and the alert when it holds.
    const std::string shaking_alert = shaking_line(alerts, watched, units.distance);
    if (quakes.heard())
        tooltip += "\n" + (shaking_alert.empty()
                               ? strongest_shaking_line(quakes.all(),
                                                        quakes.survey_at(watched.point()).felt_here,
                                                        s.location_label, units.distance)
                               : shaking_alert);
    std::string alert_line = tray_alert_line(alerts.text);
    if (alerts.text.empty() && !shaking_alert.empty())
        alert_line = shaking_alert_headline(alerts.watched.shaking->intensity, s.location_label);
    else if (alerts.text.empty() && warned && report.warnings)
        alert_line = "Warnings: " + warnings_line(*report.warnings);
    // A line for each place beside the watched one where an alert holds; the first of them
    // speaks for the icon when nothing holds at the watched place.
    bool elsewhere = false;
    for (std::size_t i = 1; i < alerts.at.size(); ++i) {
        if (!alerts.at[i].holds()) continue;
        const std::string line = alerts.places[i].label + ": " +
                                 place_alert_text(alerts.at[i], alerts.events(), units.distance);
        tooltip += "\n" + line;
        if (alerts.text.empty() && shaking_alert.empty() && !warned && !elsewhere)
            alert_line = line;
        elsewhere = true;
    }
    tray_.show_state(qtext(tooltip), qtext(alert_line), marks_the_tray(alerts, watched));
}

}  // namespace nimbrel
