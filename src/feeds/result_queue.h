#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/records.h"

namespace nimbrel {

// The outcome of one fetch. The kind is implied by the payload: "weather", "quakes" or "error".
struct ResultMessage {
    std::variant<WeatherSnapshot, std::vector<QuakeEvent>, std::string> payload;

    std::string kind() const {
        switch (payload.index()) {
            case 0:
                return "weather";
            case 1:
                return "quakes";
            default:
                return "error";
        }
    }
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
