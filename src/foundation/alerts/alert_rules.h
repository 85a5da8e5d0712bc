// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "foundation/geo/geo.h"
#include "foundation/json/json.h"
#include "foundation/quakes/shaking.h"
#include "foundation/records.h"

namespace nimbrel {

inline constexpr double WIND_ALERT_KMH = 50.0;

// The nearby rule: the strongest event within `radius_km` of the watched place whose magnitude
// is at least `min_magnitude`. A radius of 0 turns it off.
struct NearbyRule {
    double radius_km = 0.0;
    double min_magnitude = 2.5;
    bool operator==(const NearbyRule&) const = default;
};

struct NearbyQuake {
    std::size_t index;  // into the events weighed
    double distance_km;
};

// Events without a magnitude never qualify; an event exactly on the radius does. Of equally
// strong events the first in feed order (the newest) is taken.
std::optional<NearbyQuake> strongest_nearby(const std::vector<QuakeEvent>& quakes, GeoPoint watched,
                                            const NearbyRule& rule);

// Which alerts hold after one evaluation, with what each is about.
struct AlertState {
    // The quake alert: the largest magnitude when it reaches the threshold (0.0 when no event has
    // one), and the event that has it, if any.
    std::optional<double> quake_max;
    std::optional<std::size_t> strongest;
    std::optional<double> wind_kmh;
    std::optional<NearbyQuake> nearby;
    // The shaking alert: every event whose shaking expected at the watched place reaches the
    // level asked for, in feed order, and the strongest of them.
    std::vector<ShakingAt> shaking_reached{};
    std::optional<ShakingAt> shaking{};
};

// The strongest event and those felt at the watched place are found here unless the caller has
// them already (`survey`, for these events and that place).
// The levels the shaking alert may be set to (a whole level of intensity), and 0 for none.
inline constexpr int SHAKING_ALERT_OFF = 0;
inline constexpr int SHAKING_ALERT_LOWEST = 2;
inline constexpr int SHAKING_ALERT_HIGHEST = 8;

AlertState evaluate_alerts(const std::vector<QuakeEvent>& quakes, const WeatherSnapshot* weather,
                           double mag_threshold, GeoPoint watched, const NearbyRule& rule,
                           int shaking_level = SHAKING_ALERT_OFF,
                           const QuakeSurvey* survey = nullptr);
inline AlertState evaluate_alerts(const std::vector<QuakeEvent>& quakes,
                                  const std::optional<WeatherSnapshot>& weather,
                                  double mag_threshold, GeoPoint watched, const NearbyRule& rule,
                                  int shaking_level = SHAKING_ALERT_OFF,
                                  const QuakeSurvey* survey = nullptr) {
    return evaluate_alerts(quakes, weather ? &*weather : nullptr, mag_threshold, watched, rule,
                           shaking_level, survey);
}

// WindAhead: the forecast's gusts reach the wind level within the next hours.
// Shaking: the shaking expected at the watched place reaches the level asked for.
enum class AlertKind { Quake, Wind, Nearby, WindAhead, Warning, Air, Shaking };
// How many kinds there are: what is kept per kind is an array of this size. A new kind goes last
// in the enumeration and raises this number.
inline constexpr std::size_t ALERT_KIND_COUNT = 7;
static_assert(static_cast<std::size_t>(AlertKind::Shaking) + 1 == ALERT_KIND_COUNT);

// What the nearby alert watches; another place or rule makes every nearby quake news again.
struct NearbyScope {
    GeoPoint watched{0, 0};
    NearbyRule rule;
    bool operator==(const NearbyScope& o) const {
        return watched.lat == o.watched.lat && watched.lon == o.watched.lon && rule == o.rule;
    }
};

// What the shaking alert watches; another place or level makes every event news again.
struct ShakingScope {
    GeoPoint watched{0, 0};
    int level = SHAKING_ALERT_OFF;
    bool operator==(const ShakingScope&) const = default;
};

// Which of the feeds have delivered a result in this run. Until one has, its alerts are not
// known to have stopped, so what was told of them before stands.
struct FeedsHeard {
    bool quakes = true;
    bool weather = true;
};

// Tells which alerts are news: one that starts to hold, a quake alert whose largest magnitude
// rises, a nearby alert about an event not told before for the same place and rule. An alert
// that holds on unchanged is no news; a quake or wind alert that stops is forgotten, so its
// return is news again. What was told is kept as JSON between runs, so a restart tells only
// what is new. A shaking alert is news for every event that reaches the level and was not told
// before for the same place and level; the strongest of them is the one told.
class AlertTracker {
  public:
    // How many nearby events are remembered as told; the oldest are forgotten first.
    static constexpr std::size_t TOLD_NEARBY_LIMIT = 64;
    // How many events felt at the place are: far more than a month's feed brings to one place.
    static constexpr std::size_t TOLD_SHAKING_LIMIT = 512;

    std::vector<AlertKind> update(const AlertState& state, const std::vector<QuakeEvent>& quakes,
                                  const NearbyScope& scope, FeedsHeard heard = {},
                                  const ShakingScope& shaking = {});
    // The events a shaking alert of the last update tells of: every one that was news, the
    // strongest first.
    const std::vector<ShakingAt>& shaking_news() const { return shaking_news_; }

    JsonObject to_json() const;
    // A tracker that has told what `saved` says; anything damaged there counts as never told.
    static AlertTracker from_json(const JsonObject& saved);

  private:
    void read_shaking(const Json* saved);
    // Whether `id` was not told yet; it is from now on, the oldest forgotten past `limit`.
    static bool newly_told(std::deque<std::string>& told, std::string id, std::size_t limit);

    std::optional<double> quake_max_;
    bool wind_ = false;
    std::optional<NearbyScope> nearby_scope_;
    std::deque<std::string> nearby_told_;
    std::optional<ShakingScope> shaking_scope_;
    std::deque<std::string> shaking_told_;
    std::vector<ShakingAt> shaking_news_;
};

}  // namespace nimbrel
