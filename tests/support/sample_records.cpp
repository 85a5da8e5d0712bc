// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample_records.h"

namespace nimbrel::testing {

// Builds records from the values a test passes in and constants for the rest, so that expected
// results can be written out exactly.
QuakeEvent sample_quake(std::optional<double> mag, std::string place,
                        std::optional<double> depth_km, std::string url) {
    // 2024-05-01 12:34:56 UTC.
    const TimePoint when{std::chrono::seconds(1714566896)};
    return QuakeEvent{when, mag, std::move(place), depth_km, 38.1234, -122.5678, std::move(url)};
}

WeatherSnapshot sample_weather(std::optional<double> temperature_c,
                               std::optional<double> windspeed_kmh,
                               std::optional<double> winddirection_deg) {
    // The same instant as in sample_quake, 12:34:56 UTC, which is 4 minutes 56 seconds after the
    // 12:30 in time_iso.
    WeatherSnapshot w{.fetched_at_utc = TimePoint{std::chrono::seconds(1714566896)},
                      .location_label = "Testville",
                      .lat = 51.5,
                      .lon = -0.12};
    w.temperature_c = temperature_c;
    w.windspeed_kmh = windspeed_kmh;
    w.winddirection_deg = winddirection_deg;
    w.weathercode = 3;
    w.is_day = 1;
    w.time_iso = "2024-05-01T12:30";
    JsonObject raw;
    raw.set("latitude", 51.5);
    raw.set("current_weather", JsonObject{});
    w.raw = raw;
    return w;
}

ShownEvents shown_of(std::shared_ptr<const std::vector<QuakeEvent>> result,
                     ShownEvents::Indices indices) {
    // The events are shared, not copied; only the indices get a new vector. Each index is a
    // position in `result`, so {2, 0} shows its third event and then its first.
    return {std::move(result), std::make_shared<const ShownEvents::Indices>(std::move(indices))};
}

}  // namespace nimbrel::testing
