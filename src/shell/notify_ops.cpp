// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/number_text.h"
#include "foundation/quake_text.h"
#include "foundation/values.h"
#include "nimbrel_app.h"
#include "notifier.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"
#include "views/weather_tab.h"
#include "widgets/qt_text.h"

namespace nimbrel {

namespace {

// Magnitude from which a quake's notification asks to stay on screen.
constexpr double CRITICAL_MAGNITUDE = 7.0;

bool same_event(const QuakeEvent& a, const QuakeEvent& b) {
    return a.time_utc == b.time_utc && a.lat == b.lat && a.lon == b.lon && a.url == b.url;
}

// "{time}, depth {depth} km" for a notification's body.
std::string when_and_depth(const QuakeEvent& e) {
    return fmt_ts(e.time_utc) + ", depth " +
           (e.depth_km ? fixed(*e.depth_km, 1) + " km" : std::string("unknown"));
}

}  // namespace

void NimbrelApp::_notify_alerts(const AlertState& state) {
    const std::vector<AlertKind> news =
        alert_tracker_.update(state, last_quakes, {{lat, lon}, {nearby_radius_km, nearby_min_mag}},
                              {quakes_heard_, last_weather.has_value()});
    _remember_told();
    if (!desktop_notifications) return;
    for (AlertKind kind : news) {
        DesktopNotification n{kind, {}, {}, false};
        if (kind == AlertKind::Wind) {
            n.summary = qtext("Wind Alert: " + fixed(*state.wind_kmh, 1) + " km/h");
            n.body = qtext("at " + last_weather->location_label);
        } else if (kind == AlertKind::Quake && !state.strongest) {
            // Only when no event of the feed has a magnitude and the threshold is 0.
            n.summary = qtext("Quake Alert: M" + fixed(*state.quake_max, 1));
            n.body = "No event of the feed has a magnitude.";
        } else {
            const bool nearby = kind == AlertKind::Nearby;
            const QuakeEvent& e = last_quakes[nearby ? state.nearby->index : *state.strongest];
            // The nearby rule has measured its event's distance already.
            const double km =
                nearby ? state.nearby->distance_km : great_circle_km({lat, lon}, {e.lat, e.lon});
            if (nearby) {
                n.summary = qtext(nearby_headline(e, km, location_label));
                n.body = qtext(e.place + "\n" + when_and_depth(e));
            } else {
                n.summary = qtext("Quake Alert: M" + fixed(*e.mag, 1) + " " + e.place);
                n.body = qtext(when_and_depth(e) + ", " + distance_from(km, location_label));
            }
            n.critical = *e.mag >= CRITICAL_MAGNITUDE;
            notified_events_[static_cast<std::size_t>(kind)] = e;
        }
        notifier_->notify(n);
    }
}

void NimbrelApp::_remember_told() {
    JsonObject told = alert_tracker_.to_json();
    if (told == told_saved_) return;
    told_saved_ = told;
    saves_.save(std::move(told), env_.notified_path());
}

void NimbrelApp::_on_notification_activated(AlertKind kind) {
    _bring_forward();
    if (kind == AlertKind::Wind) {
        nb->setCurrentWidget(tab_weather);
        return;
    }
    // The event told of, if the feed still has it: its row in the table when it has one, else
    // the map.
    const auto& told = notified_events_[static_cast<std::size_t>(kind)];
    std::optional<std::size_t> index;
    for (std::size_t i = 0; told && i < last_quakes.size() && !index; ++i)
        if (same_event(last_quakes[i], *told)) index = i;
    if (index && tab_quakes->select_row(*index)) {
        nb->setCurrentWidget(tab_quakes);
    } else {
        nb->setCurrentWidget(tab_map);
        if (index) tab_map->select_event(*index);
    }
}

void NimbrelApp::_on_notifications_toggled(bool on) {
    desktop_notifications = on;
    _persist_config();
}

}  // namespace nimbrel
