#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geo.h"
#include "records.h"

namespace nimbrel {

inline constexpr double WIND_ALERT_KMH = 50.0;

// The nearby rule: the strongest event within `radius_km` of the watched place whose magnitude
// is at least `min_magnitude`. A radius of 0 turns it off.
struct NearbyRule {
    double radius_km = 0.0;
    double min_magnitude = 2.5;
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

enum class AlertKind { Quake, Wind, Nearby };

// Tells which alerts are news: one that starts to hold, a quake alert whose largest magnitude
// rises, a nearby alert about a quake stronger or newer than the one told before. An alert that
// holds on unchanged is no news; one that stops is forgotten, so its return is news again.
class AlertTracker {
  public:
    std::vector<AlertKind> update(const AlertState& state, const std::vector<QuakeEvent>& quakes);

  private:
    std::optional<double> quake_max_;
    bool wind_ = false;
    std::optional<QuakeEvent> nearby_;
};

}  // namespace nimbrel
