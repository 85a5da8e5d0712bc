// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/places/rota.h"

#include <gtest/gtest.h>

#include <set>

namespace nimbrel {
namespace {

constexpr double FORECAST = 1800, WARNINGS = 180, AIR = 3600;

// New places: one request a call, every one once, before anything is asked again.
TEST(Rota, NewPlacesAreAskedOneRequestAtATime) {
    Rota rota({FORECAST, WARNINGS, AIR});
    const std::vector<SavedPlace> places = {{"A", 1, 1}, {"B", 2, 2}};
    std::set<std::pair<std::size_t, PlaceFeed>> asked;
    for (int call = 0; call < 6; ++call) {
        const auto due = rota.next(places, 100 + call);
        ASSERT_TRUE(due) << call;
        EXPECT_TRUE(asked.insert({due->place, due->feed}).second) << call;
    }
    EXPECT_FALSE(rota.next(places, 106));
    // The warnings, on the shortest interval, come due first; the rest much later.
    const auto warnings = rota.next(places, 100 + WARNINGS + 5);
    ASSERT_TRUE(warnings);
    EXPECT_EQ(warnings->feed, PlaceFeed::Warnings);
    EXPECT_TRUE(rota.next(places, 100 + WARNINGS + 6));  // the other place's warnings
    EXPECT_FALSE(rota.next(places, 100 + WARNINGS + 7));
}

// The most overdue goes first; a place removed and added again is new; asked anew on request.
TEST(Rota, MostOverdueFirstAndForgetsRemovedPlaces) {
    Rota rota({FORECAST, WARNINGS, AIR});
    std::vector<SavedPlace> places = {{"A", 1, 1}};
    for (int call = 0; call < 3; ++call) ASSERT_TRUE(rota.next(places, call));
    // At 5000 s every request is overdue: the warnings (due from about 180 s) most, the air
    // (due from 3600 s) least.
    std::vector<PlaceFeed> order;
    for (int call = 0; call < 3; ++call) order.push_back(rota.next(places, 5000 + call)->feed);
    EXPECT_EQ(order,
              (std::vector<PlaceFeed>{PlaceFeed::Warnings, PlaceFeed::Forecast, PlaceFeed::Air}));
    places = {{"B", 2, 2}};
    ASSERT_TRUE(rota.next(places, 5010));  // B is new
    places = {{"A", 1, 1}};
    EXPECT_TRUE(rota.next(places, 5011));  // A was forgotten while it was gone
    rota.make_all_due();
    EXPECT_TRUE(rota.next(places, 5012));
}

}  // namespace
}  // namespace nimbrel
