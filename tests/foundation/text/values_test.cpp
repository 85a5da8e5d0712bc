// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace nimbrel {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The fraction is dropped downward, not toward zero: -1 ms belongs to the last second of 1969. The
// last two rows are the ends of the range of four-digit years.
TEST(FmtTs, WritesUtcAndDropsTheFraction) {
    const std::pair<TimePoint, const char*> cases[] = {
        {TimePoint{}, "1970-01-01 00:00:00 UTC"},
        {TimePoint{milliseconds(1500)}, "1970-01-01 00:00:01 UTC"},
        {TimePoint{seconds(1700000000) + milliseconds(999)}, "2023-11-14 22:13:20 UTC"},
        {TimePoint{milliseconds(-1)}, "1969-12-31 23:59:59 UTC"},
        {TimePoint{milliseconds(253402300799999)}, "9999-12-31 23:59:59 UTC"},
        {TimePoint{milliseconds(-62135596800000)}, "0001-01-01 00:00:00 UTC"},
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(fmt_ts(t), text);
}

// Formatting through a calendar buffer shared between threads could mix up their results. Only the
// length is checked: "1970-01-01 00:00:00 UTC" has 23 characters.
TEST(FmtTs, IsSafeOnSeveralThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int n = 0; n < 2000; ++n)
                if (fmt_ts(utc_now()).size() != 23) ++wrong;
        });
    // All threads must finish before the count is read, and before the variables they hold by
    // reference go away.
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong, 0);
}

// The time is taken between two readings of the wall clock, so it must lie between them. The
// microsecond of slack allows for rounding between the clock's units and a double.
TEST(UtcNow, HasMicrosecondsAndMatchesWallSeconds) {
    double before = wall_seconds();
    TimePoint now = utc_now();
    double after = wall_seconds();
    double t = std::chrono::duration<double>(now.time_since_epoch()).count();
    EXPECT_LE(before - 1e-6, t);
    EXPECT_GE(after + 1e-6, t);
}

// Text too large for a double gives infinity, yet an oversized integer gives the default. Blank
// text is no number and does not count as 0.
TEST(SafeFloat, ConvertsEachKindOrGivesTheDefault) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<Json, std::optional<double>> cases[] = {
        {Json(2.5), 2.5},
        {Json(inf), inf},
        {Json(7), 7.0},
        {Json(BigInt{"123456789012345678901"}), 123456789012345678901.0},
        {Json(true), 1.0},
        {Json(false), 0.0},
        {Json(" 12.5 "), 12.5},
        {Json("\t-3e2\n"), -300.0},
        {Json("1e400"), inf},
        {Json("Infinity"), inf},
        {Json("12abc"), -1.0},
        {Json(""), -1.0},
        {Json("   "), -1.0},
        {Json(nullptr), -1.0},
        {Json(JsonArray{Json(1)}), -1.0},
        {Json(JsonObject{}), -1.0},
        {Json(BigInt{"1" + std::string(400, '0')}), -1.0},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(safe_float(value, -1.0), expected) << plain_text(value);
    // NaN is unequal to itself, so it cannot stand in the table above.
    EXPECT_TRUE(std::isnan(*safe_float(Json("nan"))));
    EXPECT_EQ(safe_float(nullptr), 0.0);  // missing member, default 0.0
    // An empty default lets a caller tell a failed conversion from a real 0.
    EXPECT_EQ(safe_float(Json("x"), std::nullopt), std::nullopt);
    EXPECT_EQ(safe_float(Json(nullptr), std::nullopt), std::nullopt);
}

TEST(UnitConversions, MatchSixtyFourBitArithmetic) {
    EXPECT_EQ(c_to_f(-40), -40.0);
    EXPECT_EQ(c_to_f(100), 212.0);
    // Times 9, then divided by 5: times 1.8 (or 9 / 5 first) would give 32.169200000000004.
    EXPECT_EQ(c_to_f(0.094), 32.1692);
    EXPECT_EQ(kmh_to_mph(100), 100 * 0.621371);
    EXPECT_EQ(kmh_to_mph(100), 62.137100000000004);
}

// Text on its own is written bare, but inside an array or object it gets JSON quotes.
TEST(PlainTextOfJson, EachKind) {
    EXPECT_EQ(plain_text(Json(nullptr)), "None");
    EXPECT_EQ(plain_text(Json(true)), "True");
    EXPECT_EQ(plain_text(Json(12)), "12");
    EXPECT_EQ(plain_text(Json(12.0)), "12.0");
    EXPECT_EQ(plain_text(Json("t\"x")), "t\"x");
    JsonObject o;
    o.set("b", Json(JsonArray{Json(1), Json("s")}));
    EXPECT_EQ(plain_text(Json(o)), "{\"b\": [1, \"s\"]}");
}

// A value quoted in a reason is cut after 40 characters, whatever its kind or size, and only
// as much of a large one is written out as is kept.
TEST(QuotedValue, CutShortAfterFortyCharacters) {
    const std::string forty(40, 'x');
    // Exactly 40 characters fit without dots; the next line has one more and is cut.
    EXPECT_EQ(quoted_value(Json(forty)), forty);
    EXPECT_EQ(quoted_value(Json(forty + "y")), forty + "...");
    // About 63 million characters, so copying the whole value first would be costly.
    EXPECT_EQ(quoted_value(Json(std::string(60 << 20, 'z'))), std::string(40, 'z') + "...");
    // The limit counts characters, not bytes: 39 letters and one two-byte character make 40, and
    // the second is dropped whole.
    EXPECT_EQ(quoted_value(Json(std::string(39, 'a') + "\xc3\xbc\xc3\xbc")),
              std::string(39, 'a') + "\xc3\xbc...");  // whole characters only
    EXPECT_EQ(quoted_value(Json(12.5)), "12.5");
    EXPECT_EQ(quoted_value(Json(nullptr)), "None");
    JsonArray many(1'000'000, Json(7));
    // The opening bracket and thirteen times "7, " make 1 + 39 = 40 characters.
    EXPECT_EQ(quoted_value(Json(std::move(many))), "[7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, ...");
    EXPECT_EQ(cut_text("short"), "short");
    EXPECT_EQ(cut_text("abcdef", 3), "abc...");
}

}  // namespace
}  // namespace nimbrel
