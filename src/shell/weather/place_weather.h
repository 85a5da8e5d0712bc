// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <atomic>
#include <memory>
#include <string>

#include "feeds/alert_server_client.h"
#include "foundation/archive/archive.h"
#include "foundation/places/place_report.h"

namespace nimbrel {

// The weather of one place: its latest reading, its last good forecast, the official warnings
// there and its air, each with why its newest fetch failed (PlaceConditions, Qt-free), and
// whether the warning service covers it. A second place watched is a second one of these. Until
// this run's first answer of a kind, what the archive last knew of it may stand in: shown, marked
// with its time, and weighed by no alert.
class PlaceWeather : public QObject {
    Q_OBJECT

  public:
    explicit PlaceWeather(GeoPoint place, QObject* parent = nullptr);

    const PlaceConditions& conditions() const { return held_; }
    GeoPoint place() const { return held_.place(); }
    const std::shared_ptr<const WeatherSnapshot>& reading() const { return held_.reading(); }
    const std::shared_ptr<const Forecast>& forecast() const { return held_.forecast(); }
    // Empty when the newest fetch brought a forecast.
    const std::string& forecast_failure() const { return held_.forecast_failure(); }
    const std::shared_ptr<const std::vector<OfficialWarning>>& warnings() const {
        return held_.warnings();
    }
    TimePoint warnings_as_of() const { return held_.warnings_as_of(); }
    const std::string& warnings_failure() const { return held_.warnings_failure(); }
    const std::shared_ptr<const AirQuality>& air() const { return held_.air(); }
    const std::string& air_failure() const { return held_.air_failure(); }
    PartsAsOf archived_as_of() const { return held_.archived_as_of(); }
    // Whether the part is this run's answer (what the alerts and the notifications weigh).
    bool fresh(PlacePart part) const { return held_.fresh(part); }

    // What the place's warnings fetches find out and keep: whether the warning service covers
    // it (asked once for the place), its country, the messages of the alert server.
    const std::shared_ptr<PlaceWarningsMemory>& warnings_memory() const { return memory_; }
    Coverage coverage() const { return memory_->coverage.load(); }

    // All that is known of the place at `now`, as the place named `place`.
    PlaceReport report(const SavedPlace& place, bool watched, const QuakeSurvey* survey,
                       TimePoint now, const ReportOptions& options) const;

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
    // An answer (or what the archive knew) changed a part.
    void reading_changed();
    void forecast_changed();
    void warnings_changed();
    void air_changed();
    // The place moved: its forecast, warnings and air are gone until the new place's come.
    void moved();

  private:
    void changed(PlacePart part);

    PlaceConditions held_;
    std::shared_ptr<PlaceWarningsMemory> memory_;
};

}  // namespace nimbrel
