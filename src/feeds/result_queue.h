// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/places/places.h"
#include "foundation/quakes/shaking.h"
#include "foundation/records.h"
#include "foundation/warnings/official_warning.h"
#include "foundation/weather/air_quality.h"
#include "foundation/weather/forecast.h"

namespace nimbrel {

// The outcome of a search for a place by name. `search` numbers the searches, so that the
// answer to one that a newer search replaced can be told apart and dropped.
struct PlaceSearchResult {
    std::uint64_t search = 0;
    std::vector<Place> places;
    std::string error;  // empty on success
};

// The outcome of one fetch: a weather reading, an earthquake result, an error's text, a place
// search's matches, a forecast, the official warnings or the air.
struct ResultMessage {
    std::variant<WeatherSnapshot, std::vector<QuakeEvent>, std::string, PlaceSearchResult,
                 ForecastResult, WarningsResult, AirResult, PlacesWeatherResult>
        payload;
    // The earthquake feed an earthquake result or failure came from; empty for the others.
    std::string feed{};
    // An earthquake result's survey for the place the fetch was asked for, made on the worker
    // that read the answer rather than on the UI thread.
    std::optional<PlaceSurvey> survey{};
    // The same for the places beside the watched one, in the order they were asked for.
    std::vector<PlaceSurvey> other_surveys{};
};

// Unbounded first-in first-out queue; putting never waits for the taker.
class ResultQueue {
  public:
    void put(ResultMessage message) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(message));
    }

    std::optional<ResultMessage> try_pop() {
        std::lock_guard lock(mutex_);
        if (items_.empty()) return std::nullopt;
        ResultMessage front = std::move(items_.front());
        items_.pop_front();
        return front;
    }

  private:
    std::mutex mutex_;
    std::deque<ResultMessage> items_;
};

}  // namespace nimbrel
