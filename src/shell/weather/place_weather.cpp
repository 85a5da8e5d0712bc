// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/weather/place_weather.h"

namespace nimbrel {

PlaceWeather::PlaceWeather(GeoPoint place, QObject* parent)
    : QObject(parent), held_(place), memory_(std::make_shared<PlaceWarningsMemory>()) {}

PlaceReport PlaceWeather::report(const SavedPlace& place, bool watched, const QuakeSurvey* survey,
                                 TimePoint now, const ReportOptions& options) const {
    return make_report(place, watched, held_, coverage(), survey, now, options);
}

void PlaceWeather::changed(PlacePart part) {
    // Each part's signal, in the order of PlacePart.
    using Signal = void (PlaceWeather::*)();
    static constexpr Signal SIGNALS[] = {
        &PlaceWeather::reading_changed, &PlaceWeather::forecast_changed,
        &PlaceWeather::warnings_changed, &PlaceWeather::air_changed};
    // Taken out first: GCC 12's bounds sanitizer misreads `this->*SIGNALS[i]`.
    const Signal signal = SIGNALS[static_cast<std::size_t>(part)];
    emit(this->*signal)();
}

void PlaceWeather::take_archived(const LastKnownPlace& known) {
    for (PlacePart part : held_.take_archived(known, coverage() == Coverage::NotCovered))
        changed(part);
}

void PlaceWeather::set_reading(WeatherSnapshot reading) {
    held_.set_reading(std::move(reading));
    emit reading_changed();
}

void PlaceWeather::take_forecast(ForecastResult result) {
    if (held_.take_forecast(std::move(result))) emit forecast_changed();
}

void PlaceWeather::take_warnings(WarningsResult result) {
    if (held_.take_warnings(std::move(result))) emit warnings_changed();
}

void PlaceWeather::take_air(AirResult result) {
    if (held_.take_air(std::move(result))) emit air_changed();
}

void PlaceWeather::move_to(GeoPoint place) {
    held_.move_to(place);
    // The fetches already under way for the old place keep the old memory, which nobody reads.
    memory_ = std::make_shared<PlaceWarningsMemory>();
    emit moved();
}

}  // namespace nimbrel
