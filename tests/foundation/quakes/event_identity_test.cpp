// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/quakes/event_identity.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// An event is known by the agency's identity, else by its page, else by where and when.
TEST(EventIdentity, IdThenPageThenTimeAndPlace) {
    QuakeEvent e{TimePoint(std::chrono::milliseconds(1714566896123)) + std::chrono::microseconds(7),
                 4.5,
                 "near Somewhere",
                 10.0,
                 38.25,
                 -122.5,
                 "https://earthquake.usgs.gov/earthquakes/eventpage/nc1"};
    e.id = "nc1";
    EXPECT_EQ(event_identity(e), "nc1");
    e.id.clear();
    EXPECT_EQ(event_identity(e), "https://earthquake.usgs.gov/earthquakes/eventpage/nc1");
    e.url.clear();
    EXPECT_EQ(event_identity(e), "1714566896123 38.25 -122.5");
}

}  // namespace
}  // namespace nimbrel
