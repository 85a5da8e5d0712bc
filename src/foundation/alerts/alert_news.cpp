// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/alert_news.h"

#include <algorithm>
#include <array>

#include "foundation/alerts/alert_text.h"
#include "foundation/quakes/event_identity.h"
#include "foundation/quakes/quake_text.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"

namespace nimbrel {

namespace {

// Where the file of what was told keeps the official warnings told, and what was told of the
// places beside the watched one.
constexpr const char* WARNINGS_KEY = "warnings";
constexpr const char* PLACES_KEY = "places";
// Where a spell of wind or air ahead at the watched place was told, so that a restart in the
// spell does not tell it again.
constexpr const char* WIND_SPELL_KEY = "wind_ahead_at";
constexpr const char* AIR_SPELL_KEY = "air_ahead_at";

void set_place(JsonObject& told, const char* key, const std::optional<GeoPoint>& at) {
    if (!at) return;
    JsonObject place;
    place.set("lat", Json(at->lat));
    place.set("lon", Json(at->lon));
    told.set(key, Json(std::move(place)));
}

std::optional<GeoPoint> place_at(const JsonObject& saved, const char* key) {
    const Json* place = saved.find(key);
    if (place == nullptr || !place->is_object()) return std::nullopt;
    const auto lat = finite_number_at(place->as_object(), "lat");
    const auto lon = finite_number_at(place->as_object(), "lon");
    if (!lat || !lon) return std::nullopt;
    return GeoPoint{*lat, *lon};
}

// Magnitude from which a quake's notification asks to stay on screen, and the shaking from which
// its notification does: VI, strong.
constexpr double CRITICAL_MAGNITUDE = 7.0;
constexpr int CRITICAL_SHAKING_LEVEL = 6;

// The thread of each kind's notices at the watched place, in the order of AlertKind: a newer one
// takes the older's place. The official warnings stand alone.
constexpr std::array<const char*, ALERT_KIND_COUNT> KIND_THREADS = {
    "quake", "wind", "nearby", "wind ahead", "", "air", "shaking"};

const char* kind_thread(AlertKind kind) {
    return KIND_THREADS[static_cast<std::size_t>(kind)];
}

// "{time}, depth {depth} km" for a notice's body.
std::string when_and_depth(const QuakeEvent& e) {
    return fmt_ts(e.time_utc) + ", depth " +
           (e.depth_km ? fixed(*e.depth_km, 1) + " km" : std::string("unknown"));
}

bool grave_quake(const QuakeEvent& e) {
    return (e.mag && *e.mag >= CRITICAL_MAGNITUDE) || flags_are_grave(e);
}

std::string with_flags(std::string body, const QuakeEvent& e) {
    if (const std::string flags = quake_flags_text(e); !flags.empty()) body += "\n" + flags;
    return body;
}

// The quake alert of the feed at the watched place: its strongest event, or none of them with a
// magnitude (only with a threshold of 0).
Notice magnitude_notice(const AlertsNow& now, const std::string& label, DistanceUnit unit) {
    const AlertState& state = now.watched;
    if (!state.strongest)
        return {AlertKind::Quake,
                "Quake Alert: M" + fixed(*state.quake_max, 1),
                "No event of the feed has a magnitude.",
                false,
                kind_thread(AlertKind::Quake),
                0,
                std::nullopt,
                {std::nullopt, state.quake_max, std::nullopt},
                kind_thread(AlertKind::Quake)};
    const QuakeEvent& e = now.events()[*state.strongest];
    const double km = great_circle_km(now.weighed_at(), {e.lat, e.lon});
    return {AlertKind::Quake,
            "Quake Alert: M" + fixed(*e.mag, 1) + " " + e.place,
            with_flags(when_and_depth(e) + ", " + distance_from(km, label, unit), e),
            grave_quake(e),
            kind_thread(AlertKind::Quake),
            0,
            e,
            {std::nullopt, e.mag, std::nullopt},
            event_identity(e)};
}

}  // namespace

Notice AlertNews::quake_notice(const AlertsNow& now, std::size_t i, std::size_t event,
                               std::optional<NearbyQuake> nearby, std::optional<ShakingAt> shaking,
                               const std::string& thread) {
    const DistanceUnit unit = now.rules.unit;
    const QuakeEvent& e = now.events()[event];
    const std::string& label = now.places[i].label;
    const std::string identity = event_identity(e);
    // What was told of the event here before: its reasons are named again, and its notice is
    // replaced while it is the one its thread shows.
    std::string on = thread;
    const auto told = std::ranges::find_if(quakes_told_, [&](const ToldQuake& t) {
        return t.place == label && t.identity == identity;
    });
    if (told != quakes_told_.end()) {
        if (!nearby) nearby = told->nearby;
        if (!shaking) shaking = told->shaking;
        const bool still_shown =
            std::none_of(told + 1, quakes_told_.end(),
                         [&](const ToldQuake& t) { return t.thread == told->thread; });
        if (still_shown) on = told->thread;
        quakes_told_.erase(told);
    }
    quakes_told_.push_back({label, identity, nearby, shaking, on});
    if (quakes_told_.size() > TOLD_QUAKES_KEPT) quakes_told_.pop_front();

    const bool strong_shaking =
        shaking && intensity_level(shaking->intensity) >= CRITICAL_SHAKING_LEVEL;
    Notice n{nearby ? AlertKind::Nearby : AlertKind::Shaking, {}, {}, strong_shaking, on, i};
    if (i == 0) n.event = e;
    n.grade.magnitude = e.mag;
    if (shaking) n.grade.intensity = intensity_level(shaking->intensity);
    n.identity = identity;
    if (!nearby) {
        n.summary = shaking_alert_headline(shaking->intensity, label);
        n.body = std::string("M").append(one_decimal_or_dashes(e.mag)) + " " + e.place + "\n" +
                 when_and_depth(e) + ", " + distance_from(shaking->km, label, unit);
        return n;
    }
    n.summary = nearby_headline(e, nearby->distance_km, label, unit);
    if (shaking) n.summary += ", shaking " + intensity_text(shaking->intensity) + " expected";
    // The watched place's notice names what the agency flags, as its quake alert does.
    n.body = e.place + "\n" + when_and_depth(e);
    if (i == 0) n.body = with_flags(n.body, e);
    n.critical = n.critical || grave_quake(e);
    return n;
}

void AlertNews::watched_news(const AlertsNow& now, std::vector<Notice>& out) {
    const AlertRules& rules = now.rules;
    const GeoPoint here = now.weighed_at();
    const std::string& label = now.places.front().label;
    const std::vector<AlertKind> news = tracker_.update(
        now.watched, now.events(), {here, rules.nearby}, now.heard, {here, rules.shaking_level});
    const bool nearby_news = std::ranges::count(news, AlertKind::Nearby) > 0;
    const std::vector<ShakingAt>& shaking = tracker_.shaking_news();
    // One event near by and shaking here: one notice for both.
    const auto merged =
        nearby_news ? std::ranges::find(shaking, now.watched.nearby->index, &ShakingAt::index)
                    : shaking.end();
    const bool one_event = merged != shaking.end();
    for (AlertKind kind : news) {
        if (kind == AlertKind::Quake) {
            out.push_back(magnitude_notice(now, label, rules.unit));
        } else if (kind == AlertKind::Wind) {
            out.push_back({kind, wind_headline(*now.watched.wind_kmh), "at " + now.reading_label,
                           false, kind_thread(kind)});
            out.back().identity = kind_thread(kind);
        } else if (kind == AlertKind::Nearby) {
            const NearbyQuake& nearby = *now.watched.nearby;
            out.push_back(quake_notice(now, 0, nearby.index, nearby,
                                       one_event ? std::optional(*merged) : std::nullopt,
                                       kind_thread(kind)));
        } else if (kind == AlertKind::Shaking) {
            // Every event that reaches the level is told: the strongest takes the place of the
            // shaking told before, each other one stands on a thread of its own.
            bool first = true;
            for (auto s = shaking.begin(); s != shaking.end(); ++s) {
                if (s == merged) continue;
                const std::string thread =
                    first ? std::string(kind_thread(kind))
                          : "shaking " + event_identity(now.events()[s->index]);
                first = false;
                out.push_back(quake_notice(now, 0, s->index, std::nullopt, *s, thread));
            }
        }
    }
}

void AlertNews::ahead_news(const AlertsNow& now, std::vector<Notice>& out) {
    const PlaceAlert& watched = now.at.front();
    const GeoPoint here = now.weighed_at();
    const std::string& label = now.places.front().label;
    // Told once a spell: again once it has ended and a new one comes, or the place changes.
    const auto spell = [&](bool known, const std::string& line, std::optional<GeoPoint>& told_at,
                           AlertKind kind, const char* summary) {
        if (!known) return;
        if (line.empty()) {
            told_at.reset();
            return;
        }
        if (told_at && told_at->lat == here.lat && told_at->lon == here.lon) return;
        told_at = here;
        out.push_back({kind, summary, line + " at " + label, false, kind_thread(kind)});
        out.back().identity = kind_thread(kind);
    };
    spell(watched.forecast_known, watched.wind_ahead, wind_spell_at_, AlertKind::WindAhead,
          "Strong Wind Ahead");
    spell(watched.air_known, watched.air_ahead, air_spell_at_, AlertKind::Air, "Air and Sun");
}

bool NoticeGrade::raises(const NoticeGrade& before) const {
    return (severity && before.severity && *severity > *before.severity) ||
           (magnitude && before.magnitude && *magnitude > *before.magnitude) ||
           (intensity && before.intensity && *intensity > *before.intensity);
}

namespace {

// An issuer's warning heard from the alert server is one thread with its updates, named by the
// first message of the chain, so that an update's notice takes the place of the one it updates.
// The weather service's warnings each stand alone, as they always have.
// The first message of a warning's chain of updates, as its latest names it.
std::string warning_chain(const OfficialWarning& w) {
    return w.references.empty() ? w.id : w.references.front();
}

std::string warning_thread(const OfficialWarning& w) {
    if (w.source.empty()) return {};
    return "warning " + warning_chain(w);
}

}  // namespace

void AlertNews::warning_news(const AlertsNow& now, std::vector<Notice>& out) {
    const PlaceAlert& watched = now.at.front();
    if (!watched.warnings_known) return;
    for (const OfficialWarning* w :
         warnings_told_.news(*watched.warnings, now.rules.warnings_from)) {
        std::string body = w->headline.empty() ? w->area : w->headline;
        if (body.empty()) body = "at " + now.places.front().label;
        out.push_back({AlertKind::Warning, warning_until_text(*w), body,
                       w->severity >= Severity::Severe, warning_thread(*w)});
        out.back().grade.severity = w->severity;
        out.back().identity = warning_chain(*w);
    }
}

void AlertNews::places_news(const AlertsNow& now, std::vector<Notice>& out) {
    std::vector<std::string> labels;
    for (std::size_t i = 1; i < now.at.size(); ++i) {
        const std::string& label = now.places[i].label;
        const PlaceAlert& alert = now.at[i];
        labels.push_back(label);
        const PlaceNews::News news = places_told_.update(label, alert, now.events());
        // Each event's notice is a thread of its own, so that a rule it meets later replaces it.
        const auto event_thread = [&](std::size_t event) {
            return "place " + label + " " + event_identity(now.events()[event]);
        };
        bool one_event = false;
        for (const ShakingAt& s : news.shaking) {
            const bool also_near = news.nearby && s.index == news.nearby->index;
            one_event = one_event || also_near;
            out.push_back(quake_notice(now, i, s.index, also_near ? news.nearby : std::nullopt, s,
                                       event_thread(s.index)));
        }
        if (news.nearby && !one_event)
            out.push_back(quake_notice(now, i, news.nearby->index, news.nearby, std::nullopt,
                                       event_thread(news.nearby->index)));
        if (news.wind_ahead) {
            out.push_back({AlertKind::WindAhead, "Strong Wind Ahead",
                           alert.wind_ahead + " at " + label, false, "", i});
            out.back().identity = kind_thread(AlertKind::WindAhead);
        }
        if (news.air_ahead) {
            out.push_back(
                {AlertKind::Air, "Air and Sun", alert.air_ahead + " at " + label, false, "", i});
            out.back().identity = kind_thread(AlertKind::Air);
        }
        for (const OfficialWarning* w : news.warnings) {
            std::string thread = warning_thread(*w);
            if (!thread.empty())
                thread = std::string("place ").append(label).append(" ").append(thread);
            out.push_back({AlertKind::Warning, warning_until_text(*w),
                           "at " + label + (w->headline.empty() ? "" : ": " + w->headline),
                           w->severity >= Severity::Severe, std::move(thread), i});
            out.back().grade.severity = w->severity;
            out.back().identity = warning_chain(*w);
        }
    }
    places_told_.keep_only(labels);
}

std::vector<Notice> AlertNews::update(const AlertsNow& now) {
    std::vector<Notice> out;
    if (now.places.empty()) return out;
    watched_news(now, out);
    ahead_news(now, out);
    warning_news(now, out);
    places_news(now, out);
    return out;
}

JsonObject AlertNews::to_json() const {
    JsonObject told = tracker_.to_json();
    if (JsonArray warnings = warnings_told_.to_json(); !warnings.empty())
        told.set(WARNINGS_KEY, Json(std::move(warnings)));
    if (JsonArray places = places_told_.to_json(); !places.empty())
        told.set(PLACES_KEY, Json(std::move(places)));
    set_place(told, WIND_SPELL_KEY, wind_spell_at_);
    set_place(told, AIR_SPELL_KEY, air_spell_at_);
    return told;
}

AlertNews AlertNews::from_json(const JsonObject& saved) {
    AlertNews news;
    news.tracker_ = AlertTracker::from_json(saved);
    news.warnings_told_ = WarningNotices::from_json(saved.find(WARNINGS_KEY));
    news.places_told_ = PlaceNews::from_json(saved.find(PLACES_KEY));
    news.wind_spell_at_ = place_at(saved, WIND_SPELL_KEY);
    news.air_spell_at_ = place_at(saved, AIR_SPELL_KEY);
    return news;
}

}  // namespace nimbrel
