// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/snapshot/snapshot.h"

#include <algorithm>

#include "foundation/text/values.h"
#include "foundation/weather/weather_text.h"

namespace nimbrel {

namespace {

// Turns a borrowed snapshot state into one JSON document. snapshot_document builds each section as
// an object or array of its own, then moves the sections into the outer object in their fixed
// order. Each quake goes through quake_member, where an absent magnitude or depth is written as an
// explicit null rather than left out.
Json optional_number(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

Json quake_member(const QuakeEvent& e) {
    JsonObject quake;
    quake.set("time_utc", fmt_ts(e.time_utc));
    quake.set("mag", optional_number(e.mag));
    quake.set("place", e.place);
    quake.set("depth_km", optional_number(e.depth_km));
    quake.set("lat", e.lat);
    quake.set("lon", e.lon);
    quake.set("url", e.url);
    return quake;
}

}  // namespace

Json snapshot_document(const SnapshotState& state) {
    JsonObject app;
    app.set("title", state.app_title);
    app.set("version", state.app_version);

    JsonObject location;
    location.set("label", state.location_label);
    location.set("lat", state.lat);
    location.set("lon", state.lon);

    Json weather = nullptr;
    // The test must come first, since the pointer may be null; when it fails, the null set above
    // stays.
    if (has_weather_data(state.weather)) weather = *state.weather->raw;

    JsonArray quakes;
    // Takes quakes from the front, so the caller must pass the newest first: of 250, the first 200
    // are kept.
    const std::size_t count = std::min(state.quakes.size(), SNAPSHOT_MAX_QUAKES);
    quakes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) quakes.push_back(quake_member(state.quakes[i]));

    JsonObject document;
    document.set("app", std::move(app));
    document.set("saved_at_utc", fmt_ts(state.saved_at));
    document.set("location", std::move(location));
    document.set("weather", std::move(weather));
    document.set("earthquakes", std::move(quakes));
    return document;
}

}  // namespace nimbrel
