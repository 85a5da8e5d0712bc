// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/feed_scheduler.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "feeds/fetch_worker.h"
#include "foundation/overloaded.h"

namespace nimbrel {

namespace {

constexpr const char* NO_THREAD = "no thread could be started for the fetch";

struct FeedTraits {
    const char* name;
    double min_interval_sec;
    // What is handed on when no worker could start for a fetch.
    ResultMessage (*not_started)();
};

// In the order of Feed. The floors hold whatever interval is configured. The forecast's
// failures are shown on its card, not logged, as are the warnings' and the air's; its place is
// not known here, so its answer applies to whatever place is watched.
constexpr std::array<FeedTraits, FEED_COUNT> FEEDS = {{
    {"Weather", 5, [] { return ResultMessage{std::string("Weather fetch failed: ") + NO_THREAD}; }},
    {"Quakes", 10, [] { return ResultMessage{std::string("Quakes fetch failed: ") + NO_THREAD}; }},
    {"Forecast", 60,
     [] {
         return ResultMessage{ForecastResult{NAN, NAN, std::nullopt, NO_THREAD}};
     }},
    {"Warnings", 60,
     [] {
         return ResultMessage{
             WarningsResult{NAN, NAN, Coverage::Unknown, std::nullopt, NO_THREAD, {}}};
     }},
    {"Air", 60,
     [] {
         return ResultMessage{AirResult{NAN, NAN, std::nullopt, NO_THREAD}};
     }},
    {"PlacesWeather", 5,
     [] {
         return ResultMessage{PlacesWeatherResult{{}, {}, NO_THREAD}};
     }},
}};
static_assert(std::ranges::all_of(FEEDS, [](const FeedTraits& f) { return f.name != nullptr; }),
              "every feed has its entry in the table");

}  // namespace

FeedScheduler::FeedScheduler(std::shared_ptr<const Fetcher> fetcher,
                             std::shared_ptr<ResultQueue> queue, std::function<double()> clock,
                             QObject* parent)
    : QObject(parent),
      fetcher_(std::move(fetcher)),
      queue_(std::move(queue)),
      clock_(std::move(clock)) {}

void FeedScheduler::stop() {
    stopped_ = true;
}

void FeedScheduler::set_job(Feed feed, Job job) {
    // The count of fetches under way stays: a new job (a new place, feed or list) does not
    // make the fetches of the old one finish.
    entry(feed).job = std::move(job);
    ++entry(feed).job_number;
}

void FeedScheduler::set_interval(Feed feed, std::int64_t seconds) {
    entry(feed).interval_sec = seconds;
}

void FeedScheduler::fetch(Feed feed) {
    Schedule& schedule = entry(feed);
    if (!schedule.job) return;
    std::atomic<int>& count = *schedule.in_flight;
    if (count.load() >= MAX_FETCHES_IN_FLIGHT) {
        if (schedule.started_job != schedule.job_number) schedule.waiting = true;
        return;
    }
    ++count;
    schedule.started_job = schedule.job_number;
    schedule.waiting = false;
    const auto job = [flights = schedule.in_flight, job = schedule.job](const Fetcher& f) {
        // Counted down however the job ends.
        struct Done {
            std::atomic<int>& count;
            ~Done() { --count; }
        } done{*flights};
        job(f);
    };
    if (run(job)) return;
    --count;
    queue_->put(FEEDS[static_cast<std::size_t>(feed)].not_started());
}

int FeedScheduler::in_flight(Feed feed) const {
    return entry(feed).in_flight->load();
}

bool FeedScheduler::run(Job job) const {
    return start_fetch_worker([f = fetcher_, job = std::move(job)] { job(*f); });
}

void FeedScheduler::check_due() {
    if (stopped_) return;
    const double now = clock_();
    for (std::size_t i = 0; i < FEED_COUNT; ++i) {
        Schedule& schedule = schedules_[i];
        const double interval =
            std::max(FEEDS[i].min_interval_sec, static_cast<double>(schedule.interval_sec));
        if (now - schedule.last_fetch < interval) continue;
        schedule.last_fetch = now;
        fetch(static_cast<Feed>(i));
    }
}

template <typename Result>
void FeedScheduler::answered(Feed feed, void (FeedScheduler::*arrived)(const Result&),
                             const Result& result) {
    set_last_fetch(feed, clock_());
    emit(this->*arrived)(result);
}

void FeedScheduler::pump() {
    if (stopped_) return;
    // An answer counts as a fetch: the next one is due a whole interval after it.
    std::string feed;
    std::vector<PlaceSurvey> surveys;
    const auto handle = Overloaded{
        [this](const WeatherSnapshot& r) {
            answered(Feed::Weather, &FeedScheduler::weather_arrived, r);
        },
        [this, &feed, &surveys](std::vector<QuakeEvent>& quakes) {
            set_last_fetch(Feed::Quakes, clock_());
            emit quakes_arrived(std::make_shared<const std::vector<QuakeEvent>>(std::move(quakes)),
                                feed, surveys);
        },
        [this](const PlaceSearchResult& places) { emit places_found(places); },
        [this](const ForecastResult& r) {
            answered(Feed::Forecast, &FeedScheduler::forecast_arrived, r);
        },
        [this](const WarningsResult& r) {
            answered(Feed::Warnings, &FeedScheduler::warnings_arrived, r);
        },
        [this](const AirResult& r) { answered(Feed::Air, &FeedScheduler::air_arrived, r); },
        [this](const PlacesWeatherResult& r) {
            answered(Feed::PlacesWeather, &FeedScheduler::places_weather_arrived, r);
        },
        [this](const std::string& error) { emit fetch_failed(error); },
    };
    while (auto message = queue_->try_pop()) {
        if (message->feed == OTHER_PLACE_TAG) {
            emit other_place_answered(*message);
            continue;
        }
        feed = std::move(message->feed);
        surveys.clear();
        if (message->survey) surveys.push_back(std::move(*message->survey));
        std::ranges::move(message->other_surveys, std::back_inserter(surveys));
        std::visit(handle, message->payload);
    }
    for (std::size_t i = 0; i < schedules_.size(); ++i)
        if (schedules_[i].waiting && schedules_[i].in_flight->load() < MAX_FETCHES_IN_FLIGHT)
            fetch(static_cast<Feed>(i));
}

}  // namespace nimbrel
