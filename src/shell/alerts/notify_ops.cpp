// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTabWidget>

#include "foundation/quakes/event_identity.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/app/nimbrel_app.h"
#include "shell/quakes/quake_watch.h"
#include "views/map_tab.h"
#include "views/quake_table_model.h"
#include "views/quakes_tab.h"
#include "views/weather_tab.h"

namespace nimbrel {

void NimbrelApp::_on_notification_activated(AlertKind kind) {
    _bring_forward();
    if (kind == AlertKind::Wind || kind == AlertKind::WindAhead || kind == AlertKind::Warning ||
        kind == AlertKind::Air) {
        nb_->setCurrentWidget(tab_weather_);
        return;
    }
    // The event told of, if the feed still has it: its row in the table when it has one, else
    // the map. A filter that hides it is emptied, since the user asked to see this event.
    const std::optional<QuakeEvent>& told = notifications_->told_event(kind);
    const std::string identity = told ? event_identity(*told) : std::string();
    std::optional<std::size_t> index = told ? quakes_->shown_index_of(identity) : std::nullopt;
    if (!index && told && quakes_->in_result(identity)) {
        tab_quakes_->clear_filter();
        index = quakes_->shown_index_of(identity);
    }
    if (index) quakes_->select_shown(*index);
    const bool in_table = index && *index < static_cast<std::size_t>(QuakeTableModel::MAX_ROWS);
    nb_->setCurrentWidget(in_table ? static_cast<QWidget*>(tab_quakes_) : tab_map_);
}

}  // namespace nimbrel
