// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/outbox.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace nimbrel {
namespace {

using namespace std::chrono;

const TimePoint T0 = TimePoint(sys_days(year(2027) / January / 4)) + 23h + 30min;

TEST(Outbox, AChannelsMessagesGoInOrderAndOutliveAKill) {
    testing::TempDir dir;
    const auto file = dir / "archive.sqlite";
    {
        Outbox box(file);
        box.put("ntfy", "gusts", "first", T0);
        box.put("ntfy", "frost", "second", T0);
        box.put("hook", "gusts", "other", T0);
    }  // gone without a word, as a killed run is
    Outbox box(file);
    std::optional<OutboxMessage> m = box.next_due("ntfy", T0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->payload, "first");
    // Failing, it waits, and the one behind it waits with it.
    EXPECT_TRUE(box.failed(m->id, T0, false));
    EXPECT_FALSE(box.next_due("ntfy", T0 + 29s));
    m = box.next_due("ntfy", T0 + 30s);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->payload, "first");
    EXPECT_EQ(m->attempts, 1);
    box.sent(m->id);
    EXPECT_EQ(box.next_due("ntfy", T0 + 30s)->payload, "second");
    EXPECT_EQ(box.next_due("hook", T0)->payload, "other");
    EXPECT_EQ(box.size("ntfy"), 1u);
}

TEST(Outbox, FailuresWaitLongerAndGiveUpAfterADayOrWhenFinal) {
    EXPECT_EQ(outbox_wait(1), 30s);
    EXPECT_EQ(outbox_wait(2), 2min);
    EXPECT_EQ(outbox_wait(3), 10min);
    EXPECT_EQ(outbox_wait(4), 30min);
    EXPECT_EQ(outbox_wait(5), 1h);
    EXPECT_EQ(outbox_wait(40), 1h);
    testing::TempDir dir;
    Outbox box(dir / "archive.sqlite");
    const std::int64_t id = box.put("ntfy", "gusts", "x", T0);
    TimePoint now = T0;
    int tries = 0;
    while (box.failed(id, now, false)) {
        now = box.next_due("ntfy", TimePoint::max())->next_at;
        ++tries;
    }
    // 30 s, 2, 10, 30 minutes, then hourly until a day has passed.
    EXPECT_EQ(tries, 4 + 23);
    EXPECT_EQ(box.size("ntfy"), 0u);
    // A server's own time to wait counts when it is longer; a final failure ends it at once.
    const std::int64_t busy = box.put("ntfy", "gusts", "y", T0);
    EXPECT_TRUE(box.failed(busy, T0, false, 300s));
    EXPECT_EQ(box.next_due("ntfy", TimePoint::max())->next_at, T0 + 300s);
    EXPECT_FALSE(box.failed(busy, T0, true));
    EXPECT_EQ(box.size("ntfy"), 0u);
}

TEST(Outbox, WhatHasEndedIsNotSentLate) {
    testing::TempDir dir;
    Outbox box(dir / "archive.sqlite");
    box.put("ntfy", "gusts", "a", T0);
    box.put("ntfy", "frost", "b", T0);
    box.put("hook", "frost", "c", T0);
    EXPECT_EQ(box.drop_ended({"gusts"}), 2u);
    EXPECT_EQ(box.next_due("ntfy", T0)->payload, "a");
    EXPECT_FALSE(box.next_due("hook", T0));
}

}  // namespace
}  // namespace nimbrel
