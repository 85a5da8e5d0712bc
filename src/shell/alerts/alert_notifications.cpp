// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/alerts/alert_notifications.h"

#include "foundation/alerts/alert_text.h"
#include "foundation/geo/geo.h"
#include "foundation/quakes/quake_text.h"
#include "foundation/quakes/shaking.h"
#include "foundation/settings/config_store.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/desktop/notifier.h"
#include "widgets/qt_text.h"

namespace nimbrel {

namespace {

// Where the file of what was told keeps the official warnings told, and what was told of the
// places beside the watched one.
constexpr const char* WARNINGS_KEY = "warnings";
constexpr const char* PLACES_KEY = "places";

// Magnitude from which a quake's notification asks to stay on screen.
constexpr double CRITICAL_MAGNITUDE = 7.0;

// Shaking from which its notification asks to stay on screen: VI, strong.
constexpr int CRITICAL_SHAKING_LEVEL = 6;

// "{time}, depth {depth} km" for a notification's body.
std::string when_and_depth(const QuakeEvent& e) {
    return fmt_ts(e.time_utc) + ", depth " +
           (e.depth_km ? fixed(*e.depth_km, 1) + " km" : std::string("unknown"));
}

// The shaking alert's notification for an event felt at the place named `label`.
DesktopNotification shaking_notification(const ShakingAt& news, const QuakeEvent& e,
                                         const std::string& label, const Settings& settings) {
    return {AlertKind::Shaking, qtext(shaking_alert_headline(news.intensity, label)),
            qtext("M" + one_decimal_or_dashes(e.mag) + " " + e.place + "\n" + when_and_depth(e) +
                  ", " + distance_from(news.km, label, units_of(settings).distance)),
            // Strong shaking and more (VI) asks to stay on screen, and so for the warning sound.
            intensity_level(news.intensity) >= CRITICAL_SHAKING_LEVEL, settings.notification_sound};
}

}  // namespace

AlertNotifications::AlertNotifications(Notifier* notifier, SaveQueue& saves,
                                       std::filesystem::path told_path, QObject* parent)
    : QObject(parent),
      notifier_(notifier),
      saves_(saves),
      told_path_(std::move(told_path)),
      told_saved_(load_config(told_path_)) {
    tracker_ = AlertTracker::from_json(told_saved_);
    warnings_told_ = WarningNotices::from_json(told_saved_.find(WARNINGS_KEY));
    places_told_ = PlaceNews::from_json(told_saved_.find(PLACES_KEY));
    notifier_->setParent(this);
    connect(notifier_, &Notifier::activated, this, &AlertNotifications::activated);
}

void AlertNotifications::update(const AlertState& state, const std::vector<QuakeEvent>& quakes,
                                const std::optional<WeatherSnapshot>& weather,
                                const Settings& settings, bool quakes_heard) {
    const GeoPoint here{settings.lat, settings.lon};
    const std::vector<AlertKind> news =
        tracker_.update(state, quakes, {here, {settings.nearby_radius_km, settings.nearby_min_mag}},
                        {quakes_heard, weather.has_value()},
                        {here, static_cast<int>(settings.shaking_alert_level)});
    remember_told();
    if (!settings.desktop_notifications) return;
    for (AlertKind kind : news) {
        DesktopNotification n{kind, {}, {}, false, settings.notification_sound};
        if (kind == AlertKind::Wind) {
            n.summary = qtext(wind_headline(*state.wind_kmh));
            n.body = qtext("at " + weather->location_label);
        } else if (kind == AlertKind::Shaking) {
            const ShakingAt& shaking = *tracker_.shaking_news();
            n = shaking_notification(shaking, quakes[shaking.index], settings.location_label,
                                     settings);
            told_events_[static_cast<std::size_t>(AlertKind::Shaking)] = quakes[shaking.index];
        } else if (kind == AlertKind::Quake && !state.strongest) {
            // Only when no event of the feed has a magnitude and the threshold is 0.
            n.summary = qtext("Quake Alert: M" + fixed(*state.quake_max, 1));
            n.body = "No event of the feed has a magnitude.";
        } else {
            const bool nearby = kind == AlertKind::Nearby;
            const QuakeEvent& e = quakes[nearby ? state.nearby->index : *state.strongest];
            // The nearby rule has measured its event's distance already.
            const double km =
                nearby ? state.nearby->distance_km : great_circle_km(here, {e.lat, e.lon});
            if (nearby) {
                n.summary = qtext(
                    nearby_headline(e, km, settings.location_label, units_of(settings).distance));
                n.body = qtext(e.place + "\n" + when_and_depth(e));
            } else {
                n.summary = qtext("Quake Alert: M" + fixed(*e.mag, 1) + " " + e.place);
                n.body =
                    qtext(when_and_depth(e) + ", " +
                          distance_from(km, settings.location_label, units_of(settings).distance));
            }
            if (const std::string flags = quake_flags_text(e); !flags.empty())
                n.body += qtext("\n" + flags);
            // What the agency flags as grave asks to stay on screen too, whatever the magnitude.
            n.critical = *e.mag >= CRITICAL_MAGNITUDE || flags_are_grave(e);
            told_events_[static_cast<std::size_t>(kind)] = e;
        }
        notifier_->notify(n);
    }
}

void AlertNotifications::remember_told() {
    JsonObject told = tracker_.to_json();
    if (JsonArray warnings = warnings_told_.to_json(); !warnings.empty())
        told.set(WARNINGS_KEY, Json(std::move(warnings)));
    if (JsonArray places = places_told_.to_json(); !places.empty())
        told.set(PLACES_KEY, Json(std::move(places)));
    if (told == told_saved_) return;
    told_saved_ = told;
    saves_.save(std::move(told), told_path_);
}

void AlertNotifications::update_wind_ahead(const std::string& warning, const Settings& settings) {
    if (warning.empty()) {
        wind_spell_at_.reset();
        return;
    }
    const GeoPoint here{settings.lat, settings.lon};
    if (wind_spell_at_ && wind_spell_at_->lat == here.lat && wind_spell_at_->lon == here.lon)
        return;
    wind_spell_at_ = here;
    if (!settings.desktop_notifications) return;
    notifier_->notify({AlertKind::WindAhead, "Strong Wind Ahead",
                       qtext(warning + " at " + settings.location_label), false,
                       settings.notification_sound});
}

void AlertNotifications::update_warnings(const std::vector<OfficialWarning>& in_force,
                                         const Settings& settings) {
    const std::vector<const OfficialWarning*> news =
        warnings_told_.news(in_force, notify_level(settings.warnings_notify_from));
    remember_told();
    if (!settings.desktop_notifications) return;
    for (const OfficialWarning* w : news) {
        std::string body = w->headline.empty() ? w->area : w->headline;
        if (body.empty()) body = "at " + settings.location_label;
        DesktopNotification n{AlertKind::Warning, qtext(warning_until_text(*w)), qtext(body),
                              w->severity >= Severity::Severe, settings.notification_sound};
        n.replaces = false;
        notifier_->notify(n);
    }
}

void AlertNotifications::update_air(const std::string& warning, const Settings& settings) {
    if (warning.empty()) {
        air_spell_at_.reset();
        return;
    }
    const GeoPoint here{settings.lat, settings.lon};
    if (air_spell_at_ && air_spell_at_->lat == here.lat && air_spell_at_->lon == here.lon) return;
    air_spell_at_ = here;
    if (!settings.desktop_notifications) return;
    notifier_->notify({AlertKind::Air, "Air and Sun",
                       qtext(warning + " at " + settings.location_label), false,
                       settings.notification_sound});
}

void AlertNotifications::update_place(const std::string& label, const PlaceAlert& alert,
                                      const std::vector<QuakeEvent>& quakes,
                                      const Settings& settings) {
    const PlaceNews::News news = places_told_.update(label, alert, quakes);
    if (!settings.desktop_notifications || news.empty()) return;
    const DistanceUnit unit = units_of(settings).distance;
    const auto tell_place = [&](DesktopNotification n) {
        n.replaces = false;
        notifier_->notify(n);
    };
    if (news.shaking)
        tell_place(
            shaking_notification(*news.shaking, quakes[news.shaking->index], label, settings));
    if (news.nearby) {
        const QuakeEvent& e = quakes[news.nearby->index];
        tell_place(
            {AlertKind::Nearby, qtext(nearby_headline(e, news.nearby->distance_km, label, unit)),
             qtext(e.place + "\n" + when_and_depth(e)),
             *e.mag >= CRITICAL_MAGNITUDE || flags_are_grave(e), settings.notification_sound});
    }
    if (news.wind_ahead)
        tell_place({AlertKind::WindAhead, "Strong Wind Ahead",
                    qtext(alert.wind_ahead + " at " + label), false, settings.notification_sound});
    if (news.air_ahead)
        tell_place({AlertKind::Air, "Air and Sun", qtext(alert.air_ahead + " at " + label), false,
                    settings.notification_sound});
    for (const OfficialWarning* w : news.warnings)
        tell_place({AlertKind::Warning, qtext(warning_until_text(*w)),
                    qtext("at " + label + (w->headline.empty() ? "" : ": " + w->headline)),
                    w->severity >= Severity::Severe, settings.notification_sound});
}

void AlertNotifications::keep_places(const std::vector<std::string>& labels) {
    places_told_.keep_only(labels);
    remember_told();
}

void AlertNotifications::tell(const QString& summary, const QString& body) {
    notifier_->tell(summary, body);
}

}  // namespace nimbrel
