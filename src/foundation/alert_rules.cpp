/*
 * Turns the latest earthquakes and weather into alerts, and alerts into news. evaluate_alerts
 * looks only at its arguments, while AlertTracker remembers the previous round and reports just
 * what is new. The state refers to earthquakes by index, so update must get the same list that
 * evaluate_alerts was given.
 */
#include "alert_rules.h"

namespace nimbrel {

std::optional<NearbyQuake> strongest_nearby(const std::vector<QuakeEvent>& quakes, GeoPoint watched,
                                            const NearbyRule& rule) {
    // Written as a negation so that a NaN radius turns the rule off too, like zero or less.
    if (!(rule.radius_km > 0)) return std::nullopt;
    std::optional<NearbyQuake> best;
    for (std::size_t i = 0; i < quakes.size(); ++i) {
        const QuakeEvent& e = quakes[i];
        if (!e.mag || *e.mag < rule.min_magnitude) continue;
        // Spares the distance calculation for events that can't win; on a tie the earlier entry
        // stays.
        if (best && *e.mag <= *quakes[best->index].mag) continue;
        const double km = great_circle_km(watched, {e.lat, e.lon});
        if (km <= rule.radius_km) best = NearbyQuake{i, km};
    }
    return best;
}

AlertState evaluate_alerts(const std::vector<QuakeEvent>& quakes,
                           const std::optional<WeatherSnapshot>& weather, double mag_threshold,
                           GeoPoint watched, const NearbyRule& rule) {
    AlertState state;
    if (!quakes.empty()) {
        std::optional<std::size_t> strongest;
        for (std::size_t i = 0; i < quakes.size(); ++i)
            if (quakes[i].mag && (!strongest || *quakes[i].mag > *quakes[*strongest].mag))
                strongest = i;
        // Without any magnitude the maximum is 0.0, so a threshold of 0 or less is met with
        // strongest absent.
        const double max = strongest ? *quakes[*strongest].mag : 0.0;
        if (max >= mag_threshold) {
            state.quake_max = max;
            state.strongest = strongest;
        }
    }
    if (weather && weather->windspeed_kmh && *weather->windspeed_kmh >= WIND_ALERT_KMH)
        state.wind_kmh = weather->windspeed_kmh;
    state.nearby = strongest_nearby(quakes, watched, rule);
    return state;
}

std::vector<AlertKind> AlertTracker::update(const AlertState& state,
                                            const std::vector<QuakeEvent>& quakes) {
    std::vector<AlertKind> news;
    if (state.quake_max && (!quake_max_ || *state.quake_max > *quake_max_))
        news.push_back(AlertKind::Quake);
    // Stored even when it falls: after 5.6 then 5.1, a 5.4 is news again.
    quake_max_ = state.quake_max;

    if (state.wind_kmh && !wind_) news.push_back(AlertKind::Wind);
    // Wind is news only when it starts; it must drop below the limit before it can be reported
    // again.
    wind_ = state.wind_kmh.has_value();

    if (!state.nearby) {
        nearby_.reset();
    } else {
        const QuakeEvent& e = quakes[state.nearby->index];
        // A weaker event still counts when it is later than the remembered one. The event is
        // copied, since its index means nothing in the next list.
        if (!nearby_ || *e.mag > *nearby_->mag || e.time_utc > nearby_->time_utc) {
            news.push_back(AlertKind::Nearby);
            nearby_ = e;
        }
    }
    return news;
}

}  // namespace nimbrel
