// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "foundation/archive/archive.h"
#include "foundation/geo/geo.h"
#include "foundation/records.h"
#include "foundation/warnings/official_warning.h"
#include "foundation/weather/air_quality.h"
#include "foundation/weather/forecast.h"

namespace nimbrel {

// The weather of one place: its latest reading, its last good forecast, the official warnings
// there and its air, each with why its newest fetch failed. A second place watched is a second
// one of these. Until this run's first answer of a kind, what the archive last knew of it may
// stand in: shown, marked with its time, and weighed by no alert.
class PlaceWeather : public QObject {
    Q_OBJECT

  public:
    PlaceWeather(GeoPoint place, QObject* parent = nullptr);

    GeoPoint place() const { return place_; }
    const std::optional<WeatherSnapshot>& reading() const { return reading_; }
    const std::optional<Forecast>& forecast() const { return forecast_; }
    // Empty when the newest fetch brought a forecast.
    const std::string& forecast_failure() const { return forecast_failure_; }

    // Whether the warning service covers the place, as its fetches find out and keep: asked once
    // for the place.
    const std::shared_ptr<std::atomic<Coverage>>& coverage_cache() const { return coverage_; }
    Coverage coverage() const { return coverage_->load(); }
    // The last good list of warnings as heard (with what has ended since), and when it came.
    const std::optional<std::vector<OfficialWarning>>& warnings() const { return warnings_; }
    TimePoint warnings_as_of() const { return warnings_as_of_; }
    // Empty when the newest fetch brought its answer.
    const std::string& warnings_failure() const { return warnings_failure_; }
    const std::optional<AirQuality>& air() const { return air_; }
    const std::string& air_failure() const { return air_failure_; }

    // When each part that came from the archive rather than from this run's answers was
    // fetched; none for a part that is this run's (or not known at all).
    struct AsOf {
        std::optional<TimePoint> reading;
        std::optional<TimePoint> forecast;
        std::optional<TimePoint> warnings;
        std::optional<TimePoint> air;
    };
    AsOf archived_as_of() const;
    // The parts the alerts and the notifications weigh: this run's, none while the archive's
    // stand in.
    const std::optional<WeatherSnapshot>& fresh_reading() const;
    const std::optional<Forecast>& fresh_forecast() const;
    const std::optional<std::vector<OfficialWarning>>& fresh_warnings() const;
    const std::optional<AirQuality>& fresh_air() const;
    // What the archive last knew of the place: each part this run has no answer of yet. Each
    // part taken says so as an answer does.
    void take_archived(const LastKnownPlace& known);

    void set_reading(WeatherSnapshot reading);
    // A forecast, or why there is none; a failure keeps the last good forecast. An answer for
    // another place (asked for before the place changed) is dropped.
    void take_forecast(ForecastResult result);
    // The same for the warnings and the air.
    void take_warnings(WarningsResult result);
    void take_air(AirResult result);
    // Another place: its forecast, warnings, air and coverage are not this place's.
    void move_to(GeoPoint place);

  signals:
    void reading_changed();
    void forecast_changed();
    void warnings_changed();
    void air_changed();

  private:
    GeoPoint place_;
    std::optional<WeatherSnapshot> reading_;
    std::optional<Forecast> forecast_;
    std::string forecast_failure_;
    std::shared_ptr<std::atomic<Coverage>> coverage_;
    std::optional<std::vector<OfficialWarning>> warnings_;
    TimePoint warnings_as_of_{};
    std::string warnings_failure_;
    std::optional<AirQuality> air_;
    std::string air_failure_;
    // Which parts came from the archive.
    struct Archived {
        bool reading = false;
        bool forecast = false;
        bool warnings = false;
        bool air = false;
    };
    Archived archived_;
};

}  // namespace nimbrel
