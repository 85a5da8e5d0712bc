// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "feeds/fetcher.h"
#include "feeds/result_queue.h"

namespace nimbrel {

// Fetches of one feed's job that may be under way at once; one more asked for meanwhile is
// skipped, so that a server that answers slowly cannot pile up workers. A new job (another place,
// another feed) starts uncounted: what the earlier one brings is dropped, and the user's choice
// is fetched at once.
inline constexpr int MAX_FETCHES_IN_FLIGHT = 2;

// Milliseconds between runs of the window's self-re-arming timers that drive the scheduler:
// the queue pump and the refresh check.
inline constexpr int QUEUE_PUMP_MS = 150;
inline constexpr int REFRESH_CHECK_FIRST_MS = 300;
inline constexpr int REFRESH_CHECK_MS = 750;

// The feeds fetched on a schedule. A new feed is an entry here, one in the table of feeds in
// feed_scheduler.cpp (its name, the floor on its interval and what is handed on when no thread
// starts for it) and, for a new kind of result, a payload with its signal.
// PlacesWeather is the current weather of the places beside the watched one, in one request.
enum class Feed { Weather, Quakes, Forecast, Warnings, Air, PlacesWeather };
inline constexpr std::size_t FEED_COUNT = 6;
static_assert(static_cast<std::size_t>(Feed::PlacesWeather) + 1 == FEED_COUNT);

// Runs each feed's fetch on a worker thread when its interval has passed or when asked, takes
// the workers' results off the queue on the UI thread and hands each kind to its own signal.
// Its owner calls check_due and pump on timers of its own.
class FeedScheduler : public QObject {
    Q_OBJECT

  public:
    // What a fetch runs on its worker: it puts its result in the queue.
    using Job = std::function<void(const Fetcher&)>;

    // `clock` gives the seconds the schedule counts by.
    FeedScheduler(std::shared_ptr<const Fetcher> fetcher, std::shared_ptr<ResultQueue> queue,
                  std::function<double()> clock, QObject* parent = nullptr);

    // After stop(), nothing is fetched and results still arriving are dropped.
    void stop();

    void set_job(Feed feed, Job job);
    // Seconds between fetches; the feed's floor applies whatever is set.
    void set_interval(Feed feed, std::int64_t seconds);
    // Fetches the feed now, outside its schedule, unless MAX_FETCHES_IN_FLIGHT of it are still
    // under way: then nothing starts, and the time counts as fetched all the same; but a fetch
    // of a new job (a new place, feed or list) starts as soon as one of those has ended.
    void fetch(Feed feed);
    int in_flight(Feed feed) const;
    // Whether a fetch of a new job waits for one under way to end.
    bool waiting(Feed feed) const { return entry(feed).waiting; }
    // Runs a job that belongs to no feed (a place search); false when no thread could start.
    bool run(Job job) const;

    // Fetches what is due.
    void check_due();
    // Hands every waiting result to its signal.
    void pump();

    // When the feed was last fetched or answered, in the clock's seconds; 0 makes it due.
    double last_fetch(Feed feed) const { return entry(feed).last_fetch; }
    void set_last_fetch(Feed feed, double seconds) { entry(feed).last_fetch = seconds; }
    const std::shared_ptr<ResultQueue>& queue() const { return queue_; }

  signals:
    void weather_arrived(const WeatherSnapshot& snapshot);
    // `feed` names the feed the events came from; empty when not known. The result is handed
    // on whole, not copied, with the surveys the worker made: the watched place's first, when it
    // made one, then those of the places beside it.
    void quakes_arrived(const std::shared_ptr<const std::vector<QuakeEvent>>& events,
                        const std::string& feed, const std::vector<nimbrel::PlaceSurvey>& surveys);
    void places_found(const PlaceSearchResult& result);
    // A forecast or why there is none; never logged.
    void forecast_arrived(const nimbrel::ForecastResult& result);
    // The official warnings at the place, whether the service covers it, or why neither is
    // known; never logged.
    void warnings_arrived(const nimbrel::WarningsResult& result);
    // The air and the sun at the place, or why they are not known; never logged.
    void air_arrived(const nimbrel::AirResult& result);
    // The current weather of the places beside the watched one, or why it is not known; never
    // logged.
    void places_weather_arrived(const nimbrel::PlacesWeatherResult& result);
    // A forecast, warnings or air of a place beside the watched one (its `feed` is
    // OTHER_PLACE_TAG); it counts for no schedule here.
    void other_place_answered(const nimbrel::ResultMessage& message);
    // A fetch failed; the text says which and why.
    void fetch_failed(const std::string& error);

  private:
    struct Schedule {
        Job job;
        // The feed's fetches under way for the whole run, whatever job each runs; shared with
        // their workers, which may outlive the scheduler.
        std::shared_ptr<std::atomic<int>> in_flight = std::make_shared<std::atomic<int>>(0);
        std::int64_t interval_sec = 0;
        double last_fetch = 0.0;
        // Each new job counts one up; a fetch of a job newer than those under way that found
        // no room waits for the first to end, so that what the user chose is always asked.
        std::uint64_t job_number = 0;
        std::uint64_t started_job = 0;
        bool waiting = false;
    };
    Schedule& entry(Feed feed) { return schedules_[static_cast<std::size_t>(feed)]; }
    // An answer of the feed: it counts as a fetch, and goes to its signal.
    template <typename Result>
    void answered(Feed feed, void (FeedScheduler::*arrived)(const Result&), const Result& result);
    const Schedule& entry(Feed feed) const { return schedules_[static_cast<std::size_t>(feed)]; }

    std::shared_ptr<const Fetcher> fetcher_;
    std::shared_ptr<ResultQueue> queue_;
    std::function<double()> clock_;
    std::array<Schedule, FEED_COUNT> schedules_;
    bool stopped_ = false;
};

}  // namespace nimbrel
