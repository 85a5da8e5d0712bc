// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/places/rota.h"

#include <algorithm>

namespace nimbrel {

// Picks the most overdue request, marks it as asked at `now`, and rebuilds the record from the
// listed places alone, so a place whose label or coordinates changed counts as never asked.
std::optional<Rota::Due> Rota::next(const std::vector<SavedPlace>& places, double now) {
    std::map<Key, double> kept;
    std::optional<Due> best;
    std::optional<Key> best_key;
    double most_overdue = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t f = 0; f < PLACE_FEED_COUNT; ++f) {
            const Key key{places[i].label, places[i].lat, places[i].lon, static_cast<int>(f)};
            const auto asked = asked_.find(key);
            // Never asked: overdue by more than anything asked before.
            const double overdue =
                asked == asked_.end() ? intervals_[f] + now : now - asked->second - intervals_[f];
            if (asked != asked_.end()) kept.insert(*asked);
            // With an interval of 600, a request asked at 1000 is overdue by 100 at 1700. On a tie
            // the earlier place wins, then the earlier feed.
            if (overdue >= 0 && (!best || overdue > most_overdue)) {
                best = Due{i, static_cast<PlaceFeed>(f)};
                best_key = key;
                most_overdue = overdue;
            }
        }
    }
    if (best_key) kept[*best_key] = now;
    asked_ = std::move(kept);
    return best;
}

}  // namespace nimbrel
