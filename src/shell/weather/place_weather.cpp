// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/weather/place_weather.h"

#include <cmath>

namespace nimbrel {

namespace {

// Whether an answer is for the place; one that could not tell its place (no thread for it) is.
bool answers_for(GeoPoint place, double lat, double lon) {
    return std::isnan(lat) || std::isnan(lon) || (lat == place.lat && lon == place.lon);
}

// A fresh answer replaces the one kept and clears the failure; without one, the last good answer
// stays and the failure says why.
template <typename T>
void keep_last_good(std::optional<T>& kept, std::string& failure, std::optional<T>&& fresh,
                    const std::string& error) {
    if (fresh) {
        kept = std::move(fresh);
        failure.clear();
    } else {
        failure = error;
    }
}

}  // namespace

PlaceWeather::PlaceWeather(GeoPoint place, QObject* parent)
    : QObject(parent),
      place_(place),
      coverage_(std::make_shared<std::atomic<Coverage>>(Coverage::Unknown)) {}

// The part as it is, or none while it is the archive's.
template <typename T>
const std::optional<T>& unless_archived(const std::optional<T>& part, bool archived) {
    static const std::optional<T> none;
    return archived ? none : part;
}

PlaceWeather::AsOf PlaceWeather::archived_as_of() const {
    AsOf as_of;
    if (archived_.reading) as_of.reading = reading_->fetched_at_utc;
    if (archived_.forecast) as_of.forecast = forecast_->fetched_at_utc;
    if (archived_.warnings) as_of.warnings = warnings_as_of_;
    if (archived_.air) as_of.air = air_->fetched_at_utc;
    return as_of;
}

const std::optional<WeatherSnapshot>& PlaceWeather::fresh_reading() const {
    return unless_archived(reading_, archived_.reading);
}

const std::optional<Forecast>& PlaceWeather::fresh_forecast() const {
    return unless_archived(forecast_, archived_.forecast);
}

const std::optional<std::vector<OfficialWarning>>& PlaceWeather::fresh_warnings() const {
    return unless_archived(warnings_, archived_.warnings);
}

const std::optional<AirQuality>& PlaceWeather::fresh_air() const {
    return unless_archived(air_, archived_.air);
}

void PlaceWeather::take_archived(const LastKnownPlace& known) {
    if (known.reading && !reading_) {
        reading_ = known.reading;
        archived_.reading = true;
        emit reading_changed();
    }
    if (known.forecast && !forecast_ &&
        answers_for(place_, known.forecast->lat, known.forecast->lon)) {
        forecast_ = known.forecast;
        archived_.forecast = true;
        emit forecast_changed();
    }
    // A place no service covers is asked anew: the archive stands in only for a list.
    if (known.warnings && known.warnings->warnings && !warnings_ &&
        coverage() != Coverage::NotCovered &&
        answers_for(place_, known.warnings->lat, known.warnings->lon)) {
        warnings_ = known.warnings->warnings;
        warnings_as_of_ = known.warnings->fetched_at;
        archived_.warnings = true;
        emit warnings_changed();
    }
    if (known.air && !air_ && answers_for(place_, known.air->lat, known.air->lon)) {
        air_ = known.air;
        archived_.air = true;
        emit air_changed();
    }
}

void PlaceWeather::set_reading(WeatherSnapshot reading) {
    reading_ = std::move(reading);
    archived_.reading = false;
    emit reading_changed();
}

void PlaceWeather::take_forecast(ForecastResult result) {
    if (!answers_for(place_, result.lat, result.lon)) return;
    if (result.forecast) archived_.forecast = false;
    keep_last_good(forecast_, forecast_failure_, std::move(result.forecast), result.error);
    emit forecast_changed();
}

void PlaceWeather::take_warnings(WarningsResult result) {
    if (!answers_for(place_, result.lat, result.lon)) return;
    if (result.coverage == Coverage::NotCovered) {
        // Nothing to hear at a place no service covers; no list stands for one.
        warnings_.reset();
        warnings_failure_.clear();
        archived_.warnings = false;
    } else {
        if (result.warnings) {
            warnings_as_of_ = result.fetched_at;
            archived_.warnings = false;
        }
        keep_last_good(warnings_, warnings_failure_, std::move(result.warnings), result.error);
    }
    emit warnings_changed();
}

void PlaceWeather::take_air(AirResult result) {
    if (!answers_for(place_, result.lat, result.lon)) return;
    if (result.air) archived_.air = false;
    keep_last_good(air_, air_failure_, std::move(result.air), result.error);
    emit air_changed();
}

void PlaceWeather::move_to(GeoPoint place) {
    place_ = place;
    forecast_.reset();
    forecast_failure_.clear();
    // The fetches already under way for the old place keep the old cache, which nobody reads.
    coverage_ = std::make_shared<std::atomic<Coverage>>(Coverage::Unknown);
    warnings_.reset();
    warnings_failure_.clear();
    air_.reset();
    air_failure_.clear();
    archived_.forecast = archived_.warnings = archived_.air = false;
    emit forecast_changed();
    emit warnings_changed();
    emit air_changed();
}

}  // namespace nimbrel
