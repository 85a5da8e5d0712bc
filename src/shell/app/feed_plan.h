// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "feeds/alert_server_fetch.h"
#include "foundation/places/rota.h"
#include "foundation/records.h"

namespace nimbrel {

class FeedScheduler;
class OtherPlaces;
class PlaceReports;
class PlaceWeather;
class SettingsModel;

// Forecasts change hourly; asking more often only costs the service.
inline constexpr std::int64_t FORECAST_REFRESH_SEC = std::int64_t{30} * 60;
// Official warnings are issued at any minute: every three minutes, as often as quakes by default.
inline constexpr std::int64_t WARNINGS_REFRESH_SEC = std::int64_t{3} * 60;
// The air's model runs hourly, like the forecast's.
inline constexpr std::int64_t AIR_REFRESH_SEC = std::int64_t{30} * 60;
// Milliseconds between two requests of the places beside the watched one (their forecasts,
// warnings and air, each on the interval above): nine places' 27 requests go over two minutes
// rather than at once.
inline constexpr int PLACES_ROTA_MS = 4000;

// What is fetched when: each feed's job and interval as the settings say (the watched place, the
// earthquake feed, the places beside it), the fetches asked for at once, and the three timers
// that drive the scheduler (the queue pump, the refresh check, the rota of the places beside the
// watched one). It follows the settings: a new place, feed, list or interval is scheduled anew.
class FeedPlan : public QObject {
    Q_OBJECT

  public:
    // The places' jobs as `places` knows them.
    FeedPlan(FeedScheduler& feeds, const PlaceReports& places, QObject* parent = nullptr);

    // Tells the scheduler what each feed's fetch asks for and how often each is fetched.
    void schedule_feeds();
    // Starts the timers.
    void start();
    // Nothing of the schedule runs after this; results still arriving are dropped.
    void stop();
    bool stopped() const { return stopped_; }

    void _trigger_fetch_weather();
    void _trigger_fetch_quakes();
    void _trigger_fetch_all();

    // The wall clock in seconds, as the schedule counts.
    double clock_seconds() const;
    // What the warnings fetch of a place asks, as the settings say now.
    WarningsAsk warnings_ask(GeoPoint place) const;

  private:
    void _process_queue();
    void _refresh_loop();
    // Asks for the most overdue forecast, warnings or air of a place beside the watched one.
    void _places_rota();
    // A new watched place: fetched at once, its interval and the earthquakes' due.
    void place_moved();
    // A new list of places beside the watched one is asked for at once.
    void places_changed();

    FeedScheduler& feeds_;
    const SettingsModel& settings_;
    const PlaceWeather& watched_;
    const OtherPlaces& others_;
    std::function<TimePoint()> clock_;
    Rota rota_{{FORECAST_REFRESH_SEC, WARNINGS_REFRESH_SEC, AIR_REFRESH_SEC}};
    bool stopped_ = false;
};

}  // namespace nimbrel
