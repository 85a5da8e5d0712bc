// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <optional>
#include <string>

#include "foundation/geo/geo.h"
#include "foundation/records.h"
#include "foundation/weather/forecast.h"

namespace nimbrel {

// The weather of one place: its latest reading and its last good forecast, with why the newest
// forecast fetch failed. A second place watched is a second one of these.
class PlaceWeather : public QObject {
    Q_OBJECT

  public:
    PlaceWeather(GeoPoint place, QObject* parent = nullptr);

    GeoPoint place() const { return place_; }
    const std::optional<WeatherSnapshot>& reading() const { return reading_; }
    const std::optional<Forecast>& forecast() const { return forecast_; }
    // Empty when the newest fetch brought a forecast.
    const std::string& forecast_failure() const { return forecast_failure_; }

    void set_reading(WeatherSnapshot reading);
    // A forecast, or why there is none; a failure keeps the last good forecast. An answer for
    // another place (asked for before the place changed) is dropped.
    void take_forecast(ForecastResult result);
    // Another place: its forecast is not this place's.
    void move_to(GeoPoint place);

  signals:
    void reading_changed();
    void forecast_changed();

  private:
    GeoPoint place_;
    std::optional<WeatherSnapshot> reading_;
    std::optional<Forecast> forecast_;
    std::string forecast_failure_;
};

}  // namespace nimbrel
