// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/alerts_now.h"

#include <algorithm>

#include "foundation/alerts/alert_text.h"
#include "foundation/quakes/event_identity.h"
#include "foundation/quakes/quake_text.h"
#include "foundation/text/number_text.h"

namespace nimbrel {

namespace {

// Magnitude from which a quake's alert is critical, and the shaking from which its alert is:
// VI, strong.
constexpr double CRITICAL_MAGNITUDE = 7.0;
constexpr int CRITICAL_SHAKING_LEVEL = 6;

// The flags alone can make a quake critical, even one without a magnitude or below 7.0.
AlertLevel quake_level(const QuakeEvent& e) {
    return (e.mag && *e.mag >= CRITICAL_MAGNITUDE) || flags_are_grave(e) ? AlertLevel::Critical
                                                                         : AlertLevel::Warning;
}

// Relies on the order of Severity: whatever ranks below Severe and is not Moderate ends up as an
// advisory.
AlertLevel warning_level(Severity severity) {
    if (severity >= Severity::Severe) return AlertLevel::Critical;
    return severity == Severity::Moderate ? AlertLevel::Warning : AlertLevel::Advisory;
}

// What holds at a place, beside the nearby quake and the shaking: the warnings at or above the
// level, the wind and the air ahead, and which of them are known this run.
void weigh_weather(PlaceAlert& alert, const PlaceReport& r, const AlertRules& rules) {
    // The official warnings weighed are this run's, in force.
    if (r.fresh_warnings) alert.warnings = warnings_from_level(r.warnings, rules.warnings_from);
    // The text is taken over only when it is this run's; otherwise it stays empty and list_place
    // adds no entry for it.
    if (r.fresh_forecast) alert.wind_ahead = r.wind_ahead;
    if (r.fresh_air) alert.air_ahead = r.air_ahead;
    // Tells an empty list that was heard from one that was not heard yet.
    alert.warnings_known = r.fresh_warnings;
    // A spell of what the user no longer asks for is over.
    alert.forecast_known = r.fresh_forecast || !rules.wind_ahead;
    alert.air_known = r.fresh_air || !rules.air_ahead;
}

// Every alert of one place, in the order of the rules: the ALERTS line's (watched place only),
// the nearby quake, the shaking, the warnings, the wind and the air ahead.
void list_place(AlertsNow& now, std::size_t i, const AlertRules& rules) {
    // The indices in `now.watched` and `now.at` point into these events, and `now.at[i]` and
    // `now.places[i]` must be filled before the call.
    const std::vector<QuakeEvent>& quakes = now.events();
    const PlaceAlert& a = now.at[i];
    const std::string& label = now.places[i].label;
    const auto add = [&](AlertKind kind, AlertLevel level, std::string text, std::string id) {
        now.list.push_back({i, kind, level, std::move(text), std::move(id)});
    };
    if (i == 0 && now.watched.quake_max) {
        // Empty when a threshold of 0 or less is met without any magnitude. The alert is then a
        // plain warning with an empty identity.
        const std::optional<std::size_t> s = now.watched.strongest;
        add(AlertKind::Quake, s ? quake_level(quakes[*s]) : AlertLevel::Warning,
            "Quake Alert: magnitude \u2265 " + fixed(rules.mag_threshold, 1) + " detected (max " +
                fixed(*now.watched.quake_max, 1) + ")",
            s ? event_identity(quakes[*s]) : std::string());
    }
    // Weather has no event to identify it, so a fixed word serves as the identity here and for the
    // wind and air ahead.
    if (i == 0 && now.watched.wind_kmh)
        add(AlertKind::Wind, AlertLevel::Warning, wind_headline(*now.watched.wind_kmh), "wind");
    if (a.nearby) {
        const QuakeEvent& e = quakes[a.nearby->index];
        add(AlertKind::Nearby, quake_level(e),
            nearby_headline(e, a.nearby->distance_km, label, rules.unit), event_identity(e));
    }
    if (a.shaking)
        add(AlertKind::Shaking,
            intensity_level(a.shaking->intensity) >= CRITICAL_SHAKING_LEVEL ? AlertLevel::Critical
                                                                            : AlertLevel::Warning,
            shaking_alert_headline(a.shaking->intensity, label),
            event_identity(quakes[a.shaking->index]));
    // Each warning becomes an entry of its own, with its own level and id, where the other rules
    // add at most one per place.
    for (const OfficialWarning& w : *a.warnings)
        add(AlertKind::Warning, warning_level(w.severity), warning_until_text(w), w.id);
    if (!a.wind_ahead.empty())
        add(AlertKind::WindAhead, AlertLevel::Advisory, a.wind_ahead, "wind ahead");
    if (!a.air_ahead.empty()) add(AlertKind::Air, AlertLevel::Advisory, a.air_ahead, "air");
}

}  // namespace

// Works in a fixed order: the events first, then the watched place, then the weather and rules of
// each place, and the list last, as it reads all of these.
AlertsNow weigh_alerts(const AlertInputs& in, const AlertRules& rules, bool line_weighed) {
    AlertsNow now;
    // Events not heard this run are left out. Everything below reads them through `now.events()`,
    // so the indices kept in the result belong to the events kept with it.
    if (in.quakes_heard && in.quakes) now.quakes = in.quakes;
    now.line_weighed = line_weighed;
    now.rules = rules;
    for (const PlaceReport& r : in.reports) now.places.push_back(r.place);
    // Without reports there is no watched place, and front() below would be undefined.
    if (in.reports.empty()) return now;
    const std::vector<QuakeEvent>& quakes = now.events();
    // Null when the quakes were not heard or no survey was given for the place. evaluate_alerts
    // then finds the strongest and felt events itself, while the other places are weighed with an
    // empty survey.
    const auto survey_of = [&](std::size_t i) {
        return in.quakes_heard && i < in.surveys.size() ? in.surveys[i] : nullptr;
    };

    const PlaceReport& watched = in.reports.front();
    now.heard = {in.quakes_heard, watched.fresh_reading};
    // The reading is dereferenced on the strength of this flag alone, so a report marked fresh
    // must carry one.
    if (watched.fresh_reading) now.reading_label = watched.reading->location_label;
    // A reading that is not fresh is passed as null, so an old wind speed raises no alert.
    now.watched = evaluate_alerts(quakes, watched.fresh_reading ? watched.reading.get() : nullptr,
                                  rules.mag_threshold, watched.place.point(), rules.nearby,
                                  rules.shaking_level, survey_of(0));
    now.text =
        alert_text(now.watched, quakes, rules.mag_threshold, watched.place.label, rules.unit);

    const PlaceRules place_rules{rules.nearby, rules.shaking_level, rules.warnings_from};
    const QuakeSurvey no_survey;
    for (std::size_t i = 0; i < in.reports.size(); ++i) {
        PlaceAlert alert;
        // The watched place was weighed above; copying its result keeps its entry in step with
        // `now.text`.
        if (i == 0) {
            alert.nearby = now.watched.nearby;
            alert.shaking = now.watched.shaking;
            alert.shaking_reached = now.watched.shaking_reached;
        } else {
            const QuakeSurvey* survey = survey_of(i);
            alert = weigh_place(quakes, survey ? *survey : no_survey, in.reports[i].place.point(),
                                place_rules, {});
        }
        // Has to follow the branches above, since the assignment from weigh_place replaces the
        // whole alert and would wipe the weather fields.
        weigh_weather(alert, in.reports[i], rules);
        now.at.push_back(std::move(alert));
    }
    for (std::size_t i = 0; i < now.at.size(); ++i) list_place(now, i, rules);
    return now;
}

// Empty when the watched place has moved since the weighing: the intensity belongs to the old
// place and must not be shown under the new label.
std::string shaking_line(const AlertsNow& alerts, const SavedPlace& watched, DistanceUnit unit) {
    if (!(alerts.weighed_at() == watched.point())) return {};
    return shaking_alert_line(alerts.watched, alerts.events(), watched.label, unit);
}

const std::vector<OfficialWarning>& warnings_told_of(const AlertsNow& alerts,
                                                     const SavedPlace& watched) {
    // Static because a reference is returned: a local list would be gone by the time the caller
    // reads it. In the other case the reference is to the list held by `alerts`, so it must not
    // outlive that.
    static const std::vector<OfficialWarning> none;
    if (alerts.at.empty() || !(alerts.weighed_at() == watched.point())) return none;
    return *alerts.at.front().warnings;
}

// At the watched place the line, the shaking and the warnings count; its wind or air ahead does
// not mark the tray by itself. Places beside it count by PlaceAlert::holds.
bool marks_the_tray(const AlertsNow& alerts, const SavedPlace& watched) {
    if (!alerts.text.empty() || !shaking_line(alerts, watched, alerts.rules.unit).empty())
        return true;
    if (!warnings_told_of(alerts, watched).empty()) return true;
    // Skips the watched place, dealt with above. With no places the offset is 0, as stepping past
    // the end of an empty vector is undefined.
    return std::any_of(alerts.at.begin() + (alerts.at.empty() ? 0 : 1), alerts.at.end(),
                       [](const PlaceAlert& a) { return a.holds(); });
}

}  // namespace nimbrel
