// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/channel_rate.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace std::chrono;

const TimePoint T0 = TimePoint(sys_days(year(2027) / January / 4));

// Thirty an hour; the rest counted and told as one once the hour has room, before anything new.
TEST(ChannelRate, ThirtyAnHourAndTheRestFoldedIntoOne) {
    ChannelRate rate;
    for (std::size_t i = 0; i < CHANNEL_MESSAGES_PER_HOUR; ++i)
        EXPECT_TRUE(rate.admit(T0 + minutes(i))) << i;
    EXPECT_FALSE(rate.admit(T0 + 40min));
    EXPECT_FALSE(rate.admit(T0 + 50min));
    EXPECT_FALSE(rate.folded(T0 + 59min));
    // The first of the hour has gone by: the count goes, and takes that room.
    EXPECT_EQ(rate.folded(T0 + 60min), std::size_t{2});
    EXPECT_FALSE(rate.folded(T0 + 60min));
    EXPECT_TRUE(rate.admit(T0 + 61min));
    // Something new while a count waits joins the count.
    for (int i = 0; i < 40; ++i) rate.admit(T0 + 62min);
    EXPECT_FALSE(rate.admit(T0 + 63min));
    EXPECT_TRUE(rate.folded(T0 + 3h).has_value());
    EXPECT_TRUE(rate.admit(T0 + 3h));
}

}  // namespace
}  // namespace nimbrel
