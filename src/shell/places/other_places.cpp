// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/places/other_places.h"

#include <algorithm>
#include <cmath>

#include "foundation/overloaded.h"
#include "shell/weather/place_weather.h"

namespace nimbrel {

// Keeps one PlaceWeather for each listed place and routes fetched results to them. follow rebuilds
// the list and decides which weather objects live on; take and take_readings then find the entries
// an answer belongs to, by point or by whole place, so late answers for places gone are dropped.
// The weather objects belong to this one, and a reference to one dies when follow drops its place.
OtherPlaces::OtherPlaces(QObject* parent) : QObject(parent) {}

void OtherPlaces::follow(const std::vector<SavedPlace>& places) {
    std::vector<Entry> next;
    next.reserve(places.size());
    for (const SavedPlace& place : places) {
        // An entry already taken over has a null weather and is passed by, so a place listed twice
        // never shares one PlaceWeather between two entries.
        const auto kept = std::ranges::find_if(
            entries_, [&place](const Entry& e) { return e.weather && e.place == place; });
        if (kept != entries_.end()) {
            next.push_back(*kept);
            kept->weather = nullptr;  // taken over
        } else {
            auto* weather = new PlaceWeather(place.point(), this);
            // Reading changes are not passed on here: take_readings emits changed once for the
            // whole batch instead.
            for (auto changed : {&PlaceWeather::forecast_changed, &PlaceWeather::warnings_changed,
                                 &PlaceWeather::air_changed})
                connect(weather, changed, this, [this, weather] { emit weather_changed(weather); });
            next.push_back({place, weather});
        }
    }
    // Entries taken over are null by now, and deleting null does nothing, so just the weather of
    // places that left is freed. The signal waits until entries_ holds the new list, since its
    // receivers read it.
    for (const Entry& gone : entries_) delete gone.weather;
    entries_ = std::move(next);
    emit changed();
}

void OtherPlaces::take(const ResultMessage& message) {
    // Coordinates are compared exactly, so a result must carry them just as they were asked for.
    // Two labels at one point both get the result, which is why it is handed on as const.
    const auto for_each_place = [this](double lat, double lon, const auto& give) {
        if (std::isnan(lat) || std::isnan(lon)) return;
        for (const Entry& e : entries_)
            if (e.place.lat == lat && e.place.lon == lon) give(*e.weather);
    };
    std::visit(Overloaded{
                   [&](const ForecastResult& r) {
                       for_each_place(r.lat, r.lon, [&r](PlaceWeather& w) { w.take_forecast(r); });
                   },
                   [&](const WarningsResult& r) {
                       for_each_place(r.lat, r.lon, [&r](PlaceWeather& w) { w.take_warnings(r); });
                   },
                   [&](const AirResult& r) {
                       for_each_place(r.lat, r.lon, [&r](PlaceWeather& w) { w.take_air(r); });
                   },
                   [](const auto&) {},
               },
               message.payload);
}

void OtherPlaces::take_readings(const PlacesWeatherResult& result) {
    failure_ = result.error;
    // Reading i belongs to place i, and the shorter list ends the loop. Places without a reading
    // in the result keep the one they had.
    for (std::size_t i = 0; i < result.readings.size() && i < result.places.size(); ++i) {
        const auto entry = std::ranges::find(entries_, result.places[i], &Entry::place);
        if (entry != entries_.end()) entry->weather->set_reading(result.readings[i]);
    }
    // Emitted after a failed request too, as readings_failure may have changed.
    emit changed();
}

std::optional<std::size_t> OtherPlaces::index_of(const SavedPlace& place) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].place == place) return i;
    return std::nullopt;
}

}  // namespace nimbrel
