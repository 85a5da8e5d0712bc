/*
 * Builds one line of text from the strongest quake of the feed and the latest wind speed, each
 * held against its threshold.
 */
#include "alerts.h"

#include "foundation/number_text.h"

namespace nimbrel {

std::string alert_text(const std::vector<QuakeEvent>& quakes,
                       const std::optional<WeatherSnapshot>& weather, double mag_threshold) {
    std::string text;
    auto add = [&text](const std::string& alert) {
        if (!text.empty()) text += "  |  ";
        text += alert;
    };
    if (!quakes.empty()) {
        std::optional<double> max_mag;
        for (const QuakeEvent& e : quakes)
            if (e.mag && (!max_mag || *e.mag > *max_mag)) max_mag = e.mag;
        // With no magnitude in the whole feed the maximum is 0.0, which raises the alert only for
        // a threshold of 0.0 or less.
        const double max = max_mag.value_or(0.0);
        if (max >= mag_threshold)
            add("Quake Alert: magnitude \u2265 " + fixed(mag_threshold, 1) + " detected (max " +
                fixed(max, 1) + ")");
    }
    // Exactly 50.0 km/h already counts.
    if (weather && weather->windspeed_kmh && *weather->windspeed_kmh >= WIND_ALERT_KMH)
        add("Wind Alert: " + fixed(*weather->windspeed_kmh, 1) + " km/h");
    return text;
}

}  // namespace nimbrel
