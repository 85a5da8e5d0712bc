// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTabWidget>
#include <algorithm>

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
    alerts_->update(state, quakes_.all(), last_weather_, settings_);
}

void NimbrelApp::_on_notification_activated(AlertKind kind) {
    _bring_forward();
    if (kind == AlertKind::Wind || kind == AlertKind::WindAhead) {
        nb_->setCurrentWidget(tab_weather_);
        return;
    }
    // The event told of, if the feed still has it: its row in the table when it has one, else
    // the map. A filter that hides it is emptied, since the user asked to see this event.
    const std::optional<QuakeEvent>& told = alerts_->told_event(kind);
    const auto position = [this, &told]() -> std::optional<std::size_t> {
        const std::vector<std::size_t>& shown = quakes_.shown();
        for (std::size_t i = 0; told && i < shown.size(); ++i)
            if (same_event(quakes_.all()[shown[i]], *told)) return i;
        return std::nullopt;
    };
    std::optional<std::size_t> index = position();
    const bool in_feed = told && std::ranges::any_of(quakes_.all(), [&told](const QuakeEvent& e) {
                             return same_event(e, *told);
                         });
    if (!index && in_feed) {
        tab_quakes_->clear_filter();
        index = position();
    }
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
