// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/feed_plan.h"

#include <QLocale>
#include <QTimer>

#include "shell/app/feed_scheduler.h"
#include "shell/places/other_places.h"
#include "shell/places/place_reports.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"

namespace nimbrel {

// Decides what each feed asks for and when, by turning the settings into jobs and intervals for
// the scheduler. Signals from the settings rebuild those jobs, and three timers keep things
// moving: one pumps results out of the queue, one looks for feeds that are due and one takes the
// other places in turn. The feeds, the reports' owners and the settings are held by reference and
// must outlive this object. Nothing is fetched on a timer until start is called, and stop ends all
// three chains.
FeedPlan::FeedPlan(FeedScheduler& feeds, const PlaceReports& places, QObject* parent)
    : QObject(parent),
      feeds_(feeds),
      settings_(places.settings_model()),
      watched_(places.watched_weather()),
      others_(places.other_places()),
      clock_(places.clock()) {
    const SettingsModel& settings = settings_;
    connect(&settings, &SettingsModel::schedule_changed, this, &FeedPlan::schedule_feeds);
    connect(&settings, &SettingsModel::location_changed, this, &FeedPlan::place_moved);
    connect(&settings, &SettingsModel::quake_feed_changed, this, &FeedPlan::_trigger_fetch_quakes);
    connect(&settings, &SettingsModel::places_changed, this, &FeedPlan::places_changed);
}

WarningsAsk FeedPlan::warnings_ask(GeoPoint place) const {
    const Settings& s = settings_.values();
    // The program speaks the desktop's language; the issuers' messages follow it where they can.
    return {place, s.alert_server, s.warnings_both_sources,
            QLocale().name().replace('_', '-').toStdString()};
}

// Seconds since the epoch with their fraction, on the clock the reports use.
double FeedPlan::clock_seconds() const {
    return std::chrono::duration<double>(clock_().time_since_epoch()).count();
}

// Each job carries copies of the values as they are now, so a running fetch never reads the
// settings. A changed setting therefore reaches later fetches only when this runs again, and
// calling it again replaces the jobs.
void FeedPlan::schedule_feeds() {
    const Settings& s = settings_.values();
    feeds_.set_job(Feed::Weather, [lat = s.lat, lon = s.lon, label = s.location_label](
                                      const Fetcher& f) { f.fetch_weather(lat, lon, label); });
    std::vector<GeoPoint> others;
    // The quakes job takes the other places' points along with the watched one, so a change to the
    // list has to rebuild this job as well.
    for (const SavedPlace& p : settings_.places()) others.push_back(p.point());
    feeds_.set_job(Feed::Quakes,
                   [feed = s.quake_feed, here = GeoPoint{s.lat, s.lon}, others = std::move(others)](
                       const Fetcher& f) { f.fetch_quakes(feed, here, others); });
    feeds_.set_job(Feed::Forecast,
                   [lat = s.lat, lon = s.lon](const Fetcher& f) { f.fetch_forecast(lat, lon); });
    feeds_.set_interval(Feed::Weather, s.refresh_weather_sec);
    feeds_.set_interval(Feed::Quakes, s.refresh_quakes_sec);
    feeds_.set_interval(Feed::Forecast, FORECAST_REFRESH_SEC);
    // The memory is taken from the watched weather at this moment, so that object must already
    // stand at the new place.
    feeds_.set_job(Feed::Warnings,
                   [ask = warnings_ask({s.lat, s.lon}), memory = watched_.warnings_memory()](
                       const Fetcher& f) { f.fetch_warnings(ask, *memory); });
    feeds_.set_job(Feed::Air,
                   [lat = s.lat, lon = s.lon](const Fetcher& f) { f.fetch_air(lat, lon); });
    feeds_.set_interval(Feed::Warnings, WARNINGS_REFRESH_SEC);
    feeds_.set_interval(Feed::Air, AIR_REFRESH_SEC);
    // The places beside the watched one: their current weather in one request, on the
    // weather's schedule; none listed, nothing asked.
    if (settings_.places().empty())
        feeds_.set_job(Feed::PlacesWeather, nullptr);
    else
        feeds_.set_job(Feed::PlacesWeather, [places = settings_.places()](const Fetcher& f) {
            f.fetch_places_weather(places);
        });
    feeds_.set_interval(Feed::PlacesWeather, s.refresh_weather_sec);
}

// Each timer fires once and its handler sets the next, so a handler never overlaps itself and the
// chain can end by not renewing it.
void FeedPlan::start() {
    QTimer::singleShot(QUEUE_PUMP_MS, this, &FeedPlan::_process_queue);
    QTimer::singleShot(REFRESH_CHECK_FIRST_MS, this, &FeedPlan::_refresh_loop);
    QTimer::singleShot(PLACES_ROTA_MS, this, &FeedPlan::_places_rota);
}

// A timer already set still fires, but its handler sees stopped_ and returns without renewing it.
void FeedPlan::stop() {
    stopped_ = true;
    feeds_.stop();
}

void FeedPlan::_process_queue() {
    if (stopped_) return;
    feeds_.pump();
    // Renewed after the pump, so the pause counts from the end of the work.
    QTimer::singleShot(QUEUE_PUMP_MS, this, &FeedPlan::_process_queue);
}

// The first check comes after REFRESH_CHECK_FIRST_MS, set in start, and later ones follow every
// REFRESH_CHECK_MS.
void FeedPlan::_refresh_loop() {
    if (stopped_) return;
    feeds_.check_due();
    QTimer::singleShot(REFRESH_CHECK_MS, this, &FeedPlan::_refresh_loop);
}

void FeedPlan::_trigger_fetch_weather() {
    feeds_.fetch(Feed::Weather);
    // The forecast, the warnings and the air come along; their intervals count from here.
    for (Feed along : {Feed::Forecast, Feed::Warnings, Feed::Air, Feed::PlacesWeather}) {
        // Stamped with the present time, so the next refresh check does not find these feeds still
        // overdue and ask a second time.
        feeds_.set_last_fetch(along, clock_seconds());
        feeds_.fetch(along);
    }
    // The places beside the watched one: theirs too, one after another.
    rota_.make_all_due();
}

void FeedPlan::_trigger_fetch_quakes() {
    feeds_.fetch(Feed::Quakes);
}

void FeedPlan::_trigger_fetch_all() {
    _trigger_fetch_weather();
    _trigger_fetch_quakes();
}

void FeedPlan::place_moved() {
    // The place's own state has moved first: the warnings' job takes the new place's coverage.
    schedule_feeds();
    // Zero is the epoch on this clock, far longer ago than a refresh interval, so both feeds are
    // overdue at the next refresh check.
    feeds_.set_last_fetch(Feed::Weather, 0);
    feeds_.set_last_fetch(Feed::Quakes, 0);
}

void FeedPlan::places_changed() {
    // A new list is asked for at once; its interval counts from here.
    schedule_feeds();
    feeds_.set_last_fetch(Feed::PlacesWeather, clock_seconds());
    feeds_.fetch(Feed::PlacesWeather);
}

void FeedPlan::_places_rota() {
    if (stopped_) return;
    // Renewed before the work, since several paths below return early and each would otherwise end
    // the rota.
    QTimer::singleShot(PLACES_ROTA_MS, this, &FeedPlan::_places_rota);
    // At most one request goes out per turn, even when several are due; the rest wait for later
    // turns.
    const std::optional<Rota::Due> due = rota_.next(settings_.places(), clock_seconds());
    // The rota's index comes from the settings' list but is used on others_, so it is checked
    // against that list's size before the lookup.
    if (!due || due->place >= others_.size()) return;
    const SavedPlace& p = others_.place(due->place);
    switch (due->feed) {
        case PlaceFeed::Forecast:
            // Sent with run as a single request, which leaves the watched place's own forecast job
            // as it was set.
            feeds_.run([lat = p.lat, lon = p.lon](const Fetcher& f) {
                f.fetch_forecast(lat, lon, OTHER_PLACE_TAG);
            });
            return;
        case PlaceFeed::Warnings:
            // The question and the memory both belong to the place at this index, so one place's
            // warnings are not weighed against another's memory.
            feeds_.run([ask = warnings_ask(p.point()),
                        memory = others_.weather(due->place).warnings_memory()](const Fetcher& f) {
                f.fetch_warnings(ask, *memory, OTHER_PLACE_TAG);
            });
            return;
        case PlaceFeed::Air:
            feeds_.run([lat = p.lat, lon = p.lon](const Fetcher& f) {
                f.fetch_air(lat, lon, OTHER_PLACE_TAG);
            });
            return;
    }
}

}  // namespace nimbrel
