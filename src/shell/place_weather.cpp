// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_weather.h"

#include <cmath>

namespace nimbrel {

PlaceWeather::PlaceWeather(GeoPoint place, QObject* parent) : QObject(parent), place_(place) {}

void PlaceWeather::set_reading(WeatherSnapshot reading) {
    reading_ = std::move(reading);
    emit reading_changed();
}

void PlaceWeather::take_forecast(ForecastResult result) {
    // A failure that could not tell its place (no thread for it) is this place's.
    const bool any_place = std::isnan(result.lat) || std::isnan(result.lon);
    if (!any_place && (result.lat != place_.lat || result.lon != place_.lon)) return;
    if (result.forecast) {
        forecast_ = std::move(result.forecast);
        forecast_failure_.clear();
    } else {
        forecast_failure_ = result.error;
    }
    emit forecast_changed();
}

void PlaceWeather::move_to(GeoPoint place) {
    place_ = place;
    forecast_.reset();
    forecast_failure_.clear();
    emit forecast_changed();
}

}  // namespace nimbrel
