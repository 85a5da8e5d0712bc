// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/alert_rules.h"

#include "foundation/quakes/event_identity.h"
#include "foundation/quakes/quake_text.h"
#include "foundation/text/values.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nimbrel {

// Weighs a feed of quakes and a weather reading against the user's rules, then decides which of
// the alerts that hold are news. evaluate_alerts keeps nothing between calls and names events by
// their index into `quakes`, so AlertTracker::update must get that same vector to turn the indices
// into lasting identities. The tracker compares each result with what it told before, and carries
// most of that memory over a restart through to_json and from_json.
std::optional<NearbyQuake> strongest_nearby(const std::vector<QuakeEvent>& quakes, GeoPoint watched,
                                            const NearbyRule& rule) {
    // Written as a negation so that a NaN radius turns the rule off too, as 0 and negative ones
    // do.
    if (!(rule.radius_km > 0)) return std::nullopt;
    std::optional<NearbyQuake> best;
    for (std::size_t i = 0; i < quakes.size(); ++i) {
        const QuakeEvent& e = quakes[i];
        if (!e.mag || *e.mag < rule.min_magnitude) continue;
        // `best` is only ever set to an event with a magnitude, so the dereference holds. With
        // M4.0 in range already, a second M4.0 is passed over and the first in feed order stays; a
        // later M4.5 replaces it only if it is in range as well.
        if (best && *e.mag <= *quakes[best->index].mag) continue;
        const double km = great_circle_km(watched, {e.lat, e.lon});
        if (km <= rule.radius_km) best = NearbyQuake{i, km};
    }
    return best;
}

AlertState evaluate_alerts(const std::vector<QuakeEvent>& quakes, const WeatherSnapshot* weather,
                           double mag_threshold, GeoPoint watched, const NearbyRule& rule,
                           int shaking_level, const QuakeSurvey* survey) {
    AlertState state;
    // Without this check an empty feed would count as a largest magnitude of 0.0 and meet a
    // threshold of 0.
    if (!quakes.empty()) {
        const std::optional<std::size_t> strongest =
            survey != nullptr ? survey->strongest : strongest_event(quakes);
        // When there is no strongest event, 0.0 stands in. A threshold of 0 or less is then still
        // met, which leaves `quake_max` set and `strongest` empty, so readers must test the two
        // separately.
        const double max = strongest ? *quakes[*strongest].mag : 0.0;
        if (max >= mag_threshold) {
            state.quake_max = max;
            state.strongest = strongest;
        }
    }
    // A reading without a wind speed raises no alert; one of exactly 50.0 km/h does.
    if (weather != nullptr && weather->windspeed_kmh && *weather->windspeed_kmh >= WIND_ALERT_KMH)
        state.wind_kmh = weather->windspeed_kmh;
    state.nearby = strongest_nearby(quakes, watched, rule);
    // Levels below 2, 0 for off among them, leave the list of events reached empty, so update has
    // nothing to tell.
    if (shaking_level >= SHAKING_ALERT_LOWEST) {
        state.shaking_reached = reaching(
            survey != nullptr ? survey->felt_here : felt_at(quakes, watched), shaking_level);
        state.shaking = strongest_of(state.shaking_reached);
    }
    return state;
}

// Each rule is checked against its own memory, and a feed not heard leaves that memory as it was.
// Kinds come out in a fixed order: quake, wind, nearby, shaking.
std::vector<AlertKind> AlertTracker::update(const AlertState& state,
                                            const std::vector<QuakeEvent>& quakes,
                                            const NearbyScope& scope, FeedsHeard heard,
                                            const ShakingScope& shaking) {
    std::vector<AlertKind> news;
    if (heard.quakes) {
        if (state.quake_max && (!quake_max_ || *state.quake_max > *quake_max_))
            news.push_back(AlertKind::Quake);
        // Stored even when it is lower or empty. After 5.6 was told, a fall to 5.2 is no news but
        // lowers the mark, so a later 5.6 is told again.
        quake_max_ = state.quake_max;
    }

    if (heard.weather) {
        if (state.wind_kmh && !wind_) news.push_back(AlertKind::Wind);
        wind_ = state.wind_kmh.has_value();
    }

    // Compared before asking whether the feed was heard, so a change of place or rule clears the
    // list even while the feed is silent. A restored scope equal to this one keeps its list.
    if (nearby_scope_ != scope) {
        nearby_scope_ = scope;
        nearby_told_.clear();
    }
    // newly_told records the identity as it asks, so it has to stay last: tested earlier, it would
    // mark an event as told that is not being told.
    if (heard.quakes && state.nearby &&
        newly_told(nearby_told_, event_identity(quakes[state.nearby->index]), TOLD_NEARBY_LIMIT))
        news.push_back(AlertKind::Nearby);

    if (shaking_scope_ != shaking) {
        shaking_scope_ = shaking;
        shaking_told_.clear();
    }
    // Cleared on every update, heard or not, because the entries are indices into the events of
    // one call and would point at wrong events in the next.
    shaking_news_.clear();
    if (heard.quakes) {
        // Every event that is new is recorded here, not just the strongest, so the single Shaking
        // kind below covers them all and none is told on its own at the next update.
        for (const ShakingAt& s : state.shaking_reached)
            if (newly_told(shaking_told_, event_identity(quakes[s.index]), TOLD_SHAKING_LIMIT))
                shaking_news_.push_back(s);
        // A stable sort, so events of equal intensity stay in feed order.
        std::ranges::stable_sort(shaking_news_, std::greater{}, &ShakingAt::intensity);
        if (!shaking_news_.empty()) news.push_back(AlertKind::Shaking);
    }
    return news;
}

// An identity found again keeps its old position, so what drops out past the limit is the one
// first told longest ago. With a limit of 64, the 65th identity pushes out the first, which would
// be news if it came up again.
bool AlertTracker::newly_told(std::deque<std::string>& told, std::string id, std::size_t limit) {
    if (std::find(told.begin(), told.end(), id) != told.end()) return false;
    told.push_back(std::move(id));
    if (told.size() > limit) told.pop_front();
    return true;
}

JsonObject AlertTracker::to_json() const {
    // Only what was told is written: a tracker that has told nothing is the empty object.
    JsonObject out;
    if (quake_max_) out.set("quake_max", Json(*quake_max_));
    if (wind_) out.set("wind", Json(true));
    // A scope without told events is left out at no loss: update sets the scope anew and has only
    // an empty list to clear.
    if (nearby_scope_ && !nearby_told_.empty()) {
        JsonObject nearby;
        nearby.set("lat", Json(nearby_scope_->watched.lat));
        nearby.set("lon", Json(nearby_scope_->watched.lon));
        nearby.set("radius_km", Json(nearby_scope_->rule.radius_km));
        nearby.set("min_magnitude", Json(nearby_scope_->rule.min_magnitude));
        JsonArray told;
        for (const std::string& id : nearby_told_) told.emplace_back(id);
        nearby.set("told", Json(std::move(told)));
        out.set("nearby", Json(std::move(nearby)));
    }
    if (shaking_scope_ && !shaking_told_.empty()) {
        JsonObject shaking;
        shaking.set("lat", Json(shaking_scope_->watched.lat));
        shaking.set("lon", Json(shaking_scope_->watched.lon));
        shaking.set("level", Json(static_cast<std::int64_t>(shaking_scope_->level)));
        JsonArray told;
        for (const std::string& id : shaking_told_) told.emplace_back(id);
        shaking.set("told", Json(std::move(told)));
        out.set("shaking", Json(std::move(shaking)));
    }
    return out;
}

// Each part is read on its own, so damage to one leaves the others standing.
AlertTracker AlertTracker::from_json(const JsonObject& saved) {
    AlertTracker tracker;
    tracker.quake_max_ = finite_number_at(saved, "quake_max");
    const Json* wind = saved.find("wind");
    tracker.wind_ = wind != nullptr && wind->is_bool() && wind->as_bool();
    // Read ahead of the nearby part, whose early returns would otherwise skip it.
    tracker.read_shaking(saved.find("shaking"));
    const Json* nearby = saved.find("nearby");
    if (nearby == nullptr || !nearby->is_object()) return tracker;
    const JsonObject& n = nearby->as_object();
    const auto lat = finite_number_at(n, "lat"), lon = finite_number_at(n, "lon");
    const auto radius = finite_number_at(n, "radius_km"),
               min_mag = finite_number_at(n, "min_magnitude");
    const Json* told = n.find("told");
    // The told list means something only for the place and rule it was told under, so it is
    // dropped unless all four numbers are there.
    if (!lat || !lon || !radius || !min_mag || told == nullptr || !told->is_array()) return tracker;
    tracker.nearby_scope_ = NearbyScope{{*lat, *lon}, {*radius, *min_mag}};
    for (const Json& id : told->as_array())
        if (id.is_string() && tracker.nearby_told_.size() < TOLD_NEARBY_LIMIT)
            tracker.nearby_told_.push_back(id.as_string());
    return tracker;
}

void AlertTracker::read_shaking(const Json* saved) {
    if (saved == nullptr || !saved->is_object()) return;
    const JsonObject& s = saved->as_object();
    const auto lat = finite_number_at(s, "lat"), lon = finite_number_at(s, "lon");
    const auto level = finite_number_at(s, "level");
    const Json* told = s.find("told");
    if (!lat || !lon || !level || told == nullptr || !told->is_array()) return;
    // Checked before the cast, since converting a double that does not fit an int is undefined. A
    // fraction within the range is cut off: 5.7 becomes level 5.
    if (*level < SHAKING_ALERT_LOWEST || *level > SHAKING_ALERT_HIGHEST) return;
    shaking_scope_ = ShakingScope{{*lat, *lon}, static_cast<int>(*level)};
    for (const Json& id : told->as_array())
        if (id.is_string() && shaking_told_.size() < TOLD_SHAKING_LIMIT)
            shaking_told_.push_back(id.as_string());
}

}  // namespace nimbrel
