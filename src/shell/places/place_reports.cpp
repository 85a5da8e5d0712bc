// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/places/place_reports.h"

#include <algorithm>

#include "shell/places/other_places.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"

namespace nimbrel {

// Builds the reports of the watched place and the others from their weather, the settings and the
// quake surveys, and tells when time alone has made them out of date. Reports are made afresh on
// each call and not stored; the one thing kept is next_change_, the earliest moment at which a
// place's conditions change. The owner has to call tick regularly, as there is no timer here, and
// moved_on is the sign to ask for the reports again.
PlaceReports::PlaceReports(const SettingsModel& settings, const PlaceWeather& watched,
                           const OtherPlaces& others, const QuakeWatch& quakes,
                           std::function<TimePoint()> clock, QObject* parent)
    : QObject(parent),
      settings_(settings),
      watched_(watched),
      others_(others),
      quakes_(quakes),
      clock_(std::move(clock)) {
    // A new list of warnings anywhere may end sooner than what was waited for.
    connect(&watched, &PlaceWeather::warnings_changed, this, &PlaceReports::find_next_change);
    connect(&others, &OtherPlaces::weather_changed, this, &PlaceReports::find_next_change);
    // A place that left may have been the one waited for, so a changed list needs a new search
    // too.
    connect(&others, &OtherPlaces::changed, this, &PlaceReports::find_next_change);
    // Gives the first tick a moment to compare with, before any signal has come.
    find_next_change();
}

// The survey is null until the quake watch has heard a result, which keeps "not known yet" apart
// from a survey that found nothing.
PlaceReport PlaceReports::report(const PlaceWeather& weather, const SavedPlace& place,
                                 bool watched) const {
    const Settings& s = settings_.values();
    // The shaking of this run's result: what the archive knew is shown, not surveyed.
    return weather.report(place, watched,
                          quakes_.heard() ? &quakes_.survey_at(place.point()) : nullptr, clock_(),
                          {units_of(s), s.warn_wind_ahead, s.warn_air});
}

PlaceReport PlaceReports::watched() const {
    const Settings& s = settings_.values();
    return report(watched_, {s.location_label, s.lat, s.lon}, true);
}

// Matched by address, not by place, so the argument must be the very object held here or in
// OtherPlaces. One found in neither gives the watched place's report.
PlaceReport PlaceReports::of(const PlaceWeather& weather) const {
    if (&weather == &watched_) return watched();
    for (std::size_t i = 0; i < others_.size(); ++i)
        if (&others_.weather(i) == &weather) return report(weather, others_.place(i), false);
    return watched();
}

std::vector<PlaceReport> PlaceReports::all() const {
    std::vector<PlaceReport> reports = {watched()};
    for (std::size_t i = 0; i < others_.size(); ++i)
        reports.push_back(report(others_.weather(i), others_.place(i), false));
    return reports;
}

// In the same order as all(), the watched place first, so entry i of both speaks of one place:
// with two others there are three entries, and the last is others_.place(1). Before a result is
// heard the entries are all null, but their number is the same.
std::vector<const QuakeSurvey*> PlaceReports::surveys() const {
    const Settings& s = settings_.values();
    const bool heard = quakes_.heard();
    std::vector<const QuakeSurvey*> surveys = {heard ? &quakes_.survey_at({s.lat, s.lon})
                                                     : nullptr};
    for (std::size_t i = 0; i < others_.size(); ++i)
        surveys.push_back(heard ? &quakes_.survey_at(others_.place(i).point()) : nullptr);
    return surveys;
}

// The earliest change of all places wins: with one at 15:00 and another at 13:30, 13:30 is kept.
// The clock is read once so that every place is measured from the same moment.
void PlaceReports::find_next_change() {
    const TimePoint now = clock_();
    next_change_ = next_change(watched_.conditions(), now);
    for (std::size_t i = 0; i < others_.size(); ++i)
        next_change_ = std::min(next_change_, next_change(others_.weather(i).conditions(), now));
}

void PlaceReports::tick() {
    if (clock_() < next_change_) return;
    // Moved ahead before the signal; otherwise next_change_ would stay in the past and each later
    // tick would emit again.
    find_next_change();
    emit moved_on();
}

}  // namespace nimbrel
