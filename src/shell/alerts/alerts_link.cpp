// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/alerts/alerts_link.h"

#include <QTabWidget>

#include "foundation/alerts/alert_text.h"
#include "foundation/quakes/event_identity.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/app/app_core.h"
#include "shell/app/feed_scheduler.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/quake_table_model.h"
#include "views/quakes_tab.h"
#include "views/weather_tab.h"
#include "widgets/qt_text.h"

namespace nimbrel {

AlertsLink::AlertsLink(AppCore& core, const Tabs& tabs)
    : QObject(tabs.window), core_(core), tabs_(tabs) {
    connect(&core.alerts(), &AlertMonitor::weighed, this, &AlertsLink::show_alerts);
    // What was weighed for the place before is not told of a new one.
    connect(&core.settings(), &SettingsModel::location_changed, this,
            &AlertsLink::show_shaking_alert);
    connect(&core.notifications(), &AlertNotifications::activated, this,
            &AlertsLink::_on_notification_activated);
    // A fetch that fails while nothing is known leaves the line unable to say "None".
    connect(&core.feeds(), &FeedScheduler::fetch_failed, this, [this] {
        if (unknown_since_) return;
        unknown_since_ = core_.env().clock();
        show_line(core_.alerts().alerts());
    });
}

void AlertsLink::show_shaking_alert() {
    const Settings& s = core_.settings().values();
    tabs_.overview->show_shaking_alert(shaking_line(
        core_.alerts().alerts(), {s.location_label, s.lat, s.lon}, units_of(s).distance));
}

void AlertsLink::show_line(const AlertsNow& alerts) {
    // What this run heard, of either feed, is known: the line says it as ever.
    if (alerts.heard.quakes || alerts.heard.weather) unknown_since_.reset();
    if (!unknown_since_) {
        tabs_.overview->show_alerts(qtext(alerts.text));
        return;
    }
    tabs_.overview->show_alerts_unknown(
        qtext(unknown_alerts_text(*unknown_since_, alerts.last_known_at, alerts.last_known_text)));
}

void AlertsLink::show_alerts(const AlertsNow& alerts) {
    show_line(alerts);
    show_shaking_alert();
    if (alerts.line_weighed && !alerts.text.empty())
        tabs_.overview->_append_preview("ALERT", alerts.text);
}

void AlertsLink::_on_notification_activated(AlertKind kind) {
    if (kind == AlertKind::Wind || kind == AlertKind::WindAhead || kind == AlertKind::Warning ||
        kind == AlertKind::Air) {
        tabs_.notebook->setCurrentWidget(tabs_.weather);
        return;
    }
    // The event told of, if the feed still has it: its row in the table when it has one, else
    // the map. A filter that hides it is emptied, since the user asked to see this event.
    QuakeWatch& quakes = core_.quakes();
    const std::optional<QuakeEvent>& told = core_.notifications().told_event(kind);
    const std::string identity = told ? event_identity(*told) : std::string();
    std::optional<std::size_t> index = told ? quakes.shown_index_of(identity) : std::nullopt;
    if (!index && told && quakes.in_result(identity)) {
        tabs_.quakes->clear_filter();
        index = quakes.shown_index_of(identity);
    }
    if (index) quakes.select_shown(*index);
    const bool in_table = index && *index < static_cast<std::size_t>(QuakeTableModel::MAX_ROWS);
    tabs_.notebook->setCurrentWidget(in_table ? static_cast<QWidget*>(tabs_.quakes) : tabs_.map);
}

}  // namespace nimbrel
