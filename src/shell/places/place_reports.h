// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "foundation/places/place_report.h"
#include "shell/places/other_places.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"

namespace nimbrel {

// All that is known of every place, as reports made when asked (PlaceReport, Qt-free): the
// watched place first, then the places beside it in the list's order. It also keeps the time at
// which what they say changes by itself (the next hour, the end of the first warning in force),
// and says when that time has come.
class PlaceReports : public QObject {
    Q_OBJECT

  public:
    PlaceReports(const SettingsModel& settings, const PlaceWeather& watched,
                 const OtherPlaces& others, const QuakeWatch& quakes,
                 std::function<TimePoint()> clock, QObject* parent = nullptr);

    // The report of the watched place, or of a place's weather (the watched one's, or one beside
    // it) as of now.
    PlaceReport watched() const;
    PlaceReport of(const PlaceWeather& weather) const;
    // Every place's, the watched one first.
    std::vector<PlaceReport> all() const;
    // Each place's survey of the feed's result, in the same order; none before the first result.
    std::vector<const QuakeSurvey*> surveys() const;
    TimePoint now() const { return clock_(); }
    const std::function<TimePoint()>& clock() const { return clock_; }

    // What the reports are made of.
    const SettingsModel& settings_model() const { return settings_; }
    const PlaceWeather& watched_weather() const { return watched_; }
    const OtherPlaces& other_places() const { return others_; }
    const QuakeWatch& quake_watch() const { return quakes_; }

    // Looks at the clock: says moved_on once the time has come.
    void tick();

  signals:
    // The hour turned, or a warning in force ended: the reports say otherwise by time alone.
    void moved_on();

  private:
    PlaceReport report(const PlaceWeather& weather, const SavedPlace& place, bool watched) const;
    void find_next_change();

    const SettingsModel& settings_;
    const PlaceWeather& watched_;
    const OtherPlaces& others_;
    const QuakeWatch& quakes_;
    std::function<TimePoint()> clock_;
    TimePoint next_change_{};
};

}  // namespace nimbrel
