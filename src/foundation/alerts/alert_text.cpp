// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/alert_text.h"

#include "foundation/quakes/quake_text.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"

namespace nimbrel {

// Puts alerts already weighed into words, for the ALERTS line and for single headlines. The
// functions taking an AlertState look events up by its indices, so they need the very `quakes` it
// was evaluated from. Only the short form of alert_text weighs anything itself.
std::string wind_headline(double kmh) {
    return "Wind Alert: " + fixed(kmh, 1) + " km/h";
}

std::string shaking_alert_headline(double intensity, const std::string& label) {
    return "Shaking Alert: " + intensity_text(intensity) + " expected at " + label;
}

std::string shaking_alert_line(const AlertState& state, const std::vector<QuakeEvent>& quakes,
                               const std::string& label, DistanceUnit unit) {
    if (!state.shaking) return {};
    const QuakeEvent& e = quakes[state.shaking->index];
    return shaking_alert_headline(state.shaking->intensity, label) + " from M" +
           one_decimal_or_dashes(e.mag) + " " + e.place + ", " +
           distance_text(state.shaking->km, unit) + " away";
}

// The shaking alert is not part of this line even when it holds; shaking_alert_line gives it
// separately. `mag_threshold` is only printed here, so it must be the one the state was evaluated
// with: 4.5 with a largest magnitude of 5.6 reads "≥ 4.5 detected (max 5.6)".
std::string alert_text(const AlertState& state, const std::vector<QuakeEvent>& quakes,
                       double mag_threshold, const std::string& label, DistanceUnit unit) {
    std::string text;
    // The separator goes before every part but the first, so any mix of alerts joins without a
    // stray bar.
    auto add = [&text](const std::string& alert) {
        if (!text.empty()) text += "  |  ";
        text += alert;
    };
    if (state.quake_max)
        add("Quake Alert: magnitude \u2265 " + fixed(mag_threshold, 1) + " detected (max " +
            fixed(*state.quake_max, 1) + ")");
    if (state.wind_kmh) add(wind_headline(*state.wind_kmh));
    if (state.nearby) {
        const QuakeEvent& e = quakes[state.nearby->index];
        add(nearby_headline(e, state.nearby->distance_km, label, unit) + " (" + e.place + ")");
    }
    return text;
}

std::string alert_text(const std::vector<QuakeEvent>& quakes,
                       const std::optional<WeatherSnapshot>& weather, double mag_threshold) {
    // The place {0, 0} and the empty label never matter: a default NearbyRule has radius 0, and
    // the shaking level defaults to off.
    const AlertState state = evaluate_alerts(quakes, weather, mag_threshold, {0, 0}, NearbyRule{});
    return alert_text(state, quakes, mag_threshold, "");
}

std::string unknown_alerts_text(TimePoint since, std::optional<TimePoint> last_known_at,
                                const std::string& last_known) {
    std::string text = "unknown since " + fmt_ts(since);
    if (!last_known_at) return text + " (no answer from the services)";
    // An empty `last_known` beside a known time means that no alert held then, hence "None"; a
    // missing time, handled above, means nothing is known at all.
    return text + "; last known as of " + fmt_ts(*last_known_at) + ": " +
           (last_known.empty() ? std::string("None") : last_known);
}

}  // namespace nimbrel
