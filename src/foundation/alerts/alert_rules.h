// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "foundation/geo/geo.h"
#include "foundation/json/json.h"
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
};

AlertState evaluate_alerts(const std::vector<QuakeEvent>& quakes,
                           const std::optional<WeatherSnapshot>& weather, double mag_threshold,
                           GeoPoint watched, const NearbyRule& rule);

// WindAhead: the forecast's gusts reach the wind level within the next hours.
enum class AlertKind { Quake, Wind, Nearby, WindAhead, Warning, Air };
// How many kinds there are: what is kept per kind is an array of this size. A new kind goes last
// in the enumeration and raises this number.
inline constexpr std::size_t ALERT_KIND_COUNT = 6;
static_assert(static_cast<std::size_t>(AlertKind::Air) + 1 == ALERT_KIND_COUNT);

// What an event is known by across evaluations and runs: the agency's page for it, else its time
// and place when the feed gives no page.
std::string event_identity(const QuakeEvent& e);

// What the nearby alert watches; another place or rule makes every nearby quake news again.
struct NearbyScope {
    GeoPoint watched{0, 0};
    NearbyRule rule;
    bool operator==(const NearbyScope& o) const {
        return watched.lat == o.watched.lat && watched.lon == o.watched.lon && rule == o.rule;
    }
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
// what is new.
class AlertTracker {
  public:
    // How many nearby events are remembered as told; the oldest are forgotten first.
    static constexpr std::size_t TOLD_NEARBY_LIMIT = 64;

    std::vector<AlertKind> update(const AlertState& state, const std::vector<QuakeEvent>& quakes,
                                  const NearbyScope& scope, FeedsHeard heard = {});

    JsonObject to_json() const;
    // A tracker that has told what `saved` says; anything damaged there counts as never told.
    static AlertTracker from_json(const JsonObject& saved);

  private:
    std::optional<double> quake_max_;
    bool wind_ = false;
    std::optional<NearbyScope> nearby_scope_;
    std::deque<std::string> nearby_told_;
};

}  // namespace nimbrel
