// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/places/places.h"

namespace nimbrel {

// What is asked for each place beside the watched one, apart from its current weather.
enum class PlaceFeed { Forecast, Warnings, Air };
inline constexpr std::size_t PLACE_FEED_COUNT = 3;

// The order in which the places' own requests go: each place's forecast, warnings and air on
// their own intervals, one request at a time, the most overdue first, so that ten places do not
// send thirty requests at once. Times are the caller's seconds.
class Rota {
  public:
    struct Due {
        std::size_t place;  // its index in the list given
        PlaceFeed feed;
    };

    explicit Rota(std::array<double, PLACE_FEED_COUNT> intervals) : intervals_(intervals) {}

    // The request most overdue at `now` among the places, taken as asked then; none when
    // nothing is due. A place never asked is due at once. Places no longer in the list are
    // forgotten.
    std::optional<Due> next(const std::vector<SavedPlace>& places, double now);
    // Every request of every place becomes due (the user asked for everything anew).
    void make_all_due() { asked_.clear(); }

  private:
    using Key = std::tuple<std::string, double, double, int>;
    std::array<double, PLACE_FEED_COUNT> intervals_;
    std::map<Key, double> asked_;
};

}  // namespace nimbrel
