// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTabWidget>

#include "alert_notifications.h"
#include "nimbrel_app.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"
#include "views/weather_tab.h"

namespace nimbrel {

namespace {

bool same_event(const QuakeEvent& a, const QuakeEvent& b) {
    return a.time_utc == b.time_utc && a.lat == b.lat && a.lon == b.lon && a.url == b.url;
}

}  // namespace

void NimbrelApp::_notify_alerts(const AlertState& state) {
    alerts_->update(state, last_quakes_, last_weather_, settings_);
}

void NimbrelApp::_on_notification_activated(AlertKind kind) {
    _bring_forward();
    if (kind == AlertKind::Wind || kind == AlertKind::WindAhead) {
        nb_->setCurrentWidget(tab_weather_);
        return;
    }
    // The event told of, if the feed still has it: its row in the table when it has one, else
    // the map.
    const std::optional<QuakeEvent>& told = alerts_->told_event(kind);
    std::optional<std::size_t> index;
    for (std::size_t i = 0; told && i < last_quakes_.size() && !index; ++i)
        if (same_event(last_quakes_[i], *told)) index = i;
    if (index && tab_quakes_->select_row(*index)) {
        nb_->setCurrentWidget(tab_quakes_);
    } else {
        nb_->setCurrentWidget(tab_map_);
        if (index) tab_map_->select_event(*index);
    }
}

void NimbrelApp::_on_notifications_toggled(bool on) {
    settings_.desktop_notifications = on;
    _persist_config();
}

}  // namespace nimbrel
