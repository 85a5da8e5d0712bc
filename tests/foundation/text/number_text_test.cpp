// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nimbrel {
namespace {

// Checks turning numbers into text and text into numbers, with most cases placed where rounding,
// range or grammar changes the result. The parsers are strict about the whole text, while the
// writers accept non-finite values as well. The last two tests stand outside nimbrel, so they
// qualify its names and do not use these constants.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The digits are the fewest that read back as the same double, with ".0" added to whole values.
// Exponents start at 1e16 and below 0.0001: 9999999999999998.0, the last double under 1e16, is
// still written out. Zero keeps its minus sign, NaN does not.
TEST(PlainText, FractionalNumbersFollowTheShortestRoundTripForm) {
    const std::pair<double, const char*> cases[] = {
        {12.0, "12.0"},
        {37.7749, "37.7749"},
        {-122.4194, "-122.4194"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1e-05, "1e-05"},
        {0.0001, "0.0001"},
        {1e16, "1e+16"},
        {9999999999999998.0, "9999999999999998.0"},
        {1.5e16, "1.5e+16"},
        {123456789.0, "123456789.0"},
        {0.1, "0.1"},
        {1e100, "1e+100"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {100000.0, "100000.0"},
        {nan, "nan"},
        {-nan, "nan"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(plain_text(value), text) << text;
}

TEST(PlainText, WholeAndAbsentValues) {
    EXPECT_EQ(plain_text(std::int64_t{-42}), "-42");
    EXPECT_EQ(plain_text(std::optional<double>{}), "None");
    EXPECT_EQ(plain_text(std::optional<std::int64_t>{}), "None");
    EXPECT_EQ(plain_text(std::optional<std::int64_t>{3}), "3");
}

// 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit, 0.12 and
// 0.38. 0.05 is no tie, as its double lies slightly above.
TEST(Fixed, RoundsTheExactBinaryValueWithTiesToEven) {
    struct Case {
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {37.7749, 4, "37.7749"}, {38.0, 4, "38.0000"},
        {0.125, 2, "0.12"},      {0.375, 2, "0.38"},
        {2.5, 0, "2"},           {3.5, 0, "4"},
        {-0.05, 1, "-0.1"},      {0.05, 1, "0.1"},  // 0.05 is above .05
        {-0.0, 1, "-0.0"},       {1e22, 1, "10000000000000000000000.0"},
        {nan, 1, "nan"},         {inf, 3, "inf"},
        {-inf, 0, "-inf"},
    };
    for (const Case& c : cases) EXPECT_EQ(fixed(c.value, c.digits), c.text) << c.text;
}

// The width is a minimum, so longer numbers are not cut.
TEST(ZeroPadded, PadsToTheWidth) {
    EXPECT_EQ(zero_padded(5, 2), "05");
    EXPECT_EQ(zero_padded(123, 2), "123");
    EXPECT_EQ(zero_padded(0, 2), "00");
}

// Figures out of range still parse: too large gives infinity, too small gives zero. With only zero
// digits, even a huge exponent leaves zero.
TEST(ParseDecimal, AcceptsTheDecimalGrammarAndTheWords) {
    const std::pair<const char*, double> accepted[] = {
        {"12.5", 12.5},
        {"-3", -3.0},
        {"+4.", 4.0},
        {".5", 0.5},
        {"1e3", 1000.0},
        {"1E+2", 100.0},
        {"2.5e-1", 0.25},
        {"inf", inf},
        {"-Infinity", -inf},
        {"INF", inf},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
        {"0.000e999999999", 0.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& [text, value] : accepted) {
        auto parsed = parse_decimal(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, value) << text;
    }
    // -0.0 equals 0.0, so the table cannot show that the sign is kept.
    EXPECT_TRUE(std::signbit(*parse_decimal("-1e-400")));
    EXPECT_TRUE(std::isnan(*parse_decimal("NaN")));
    // The entire text has to match. Spaces are refused too, so a caller that allows them must trim
    // first.
    for (const char* text : {"", "12abc", ".", "e5", "1e", "1e+", "--1", "+-1", "nan(1)", "0x10",
                             " 1", "1 ", "1,000", "infinit"})
        EXPECT_FALSE(parse_decimal(text)) << text;
}

TEST(ParseWhole, SignedDigitsWithinSixtyFourBits) {
    EXPECT_EQ(parse_whole("120"), 120);
    EXPECT_EQ(parse_whole("+7"), 7);
    // The minimum has no positive counterpart: the same digits without the minus are refused
    // below.
    EXPECT_EQ(parse_whole("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    for (const char* text : {"", "+", "-", "1.0", "9223372036854775808", "12a", "+-1"})
        EXPECT_FALSE(parse_whole(text)) << text;
}

}  // namespace
}  // namespace nimbrel

namespace {

TEST(CutToWhole, EdgesOfTheSixtyFourBitRange) {
    // 2^63 is exact as a double, but the largest 64-bit integer is not and rounds up to it. A
    // check against that rounded maximum must therefore exclude equality, while -2^63 is itself a
    // valid result.
    const double two_63 = 9223372036854775808.0;
    const double below = std::nextafter(two_63, 0.0);  // 2^63 - 1024
    const struct {
        double x;
        std::optional<std::int64_t> whole;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {below, std::int64_t{9223372036854774784}},
        {-below, std::int64_t{-9223372036854774784}},
        {two_63, std::nullopt},
        {-two_63, std::numeric_limits<std::int64_t>::min()},
        {std::nextafter(-two_63, -1e300), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(nimbrel::cut_to_whole(c.x), c.whole) << c.x;
}

TEST(AllDigits, OnlyTheTenDigits) {
    for (const char* yes : {"0", "0123456789"}) EXPECT_TRUE(nimbrel::all_digits(yes)) << yes;
    // Empty text is refused, and so are bytes outside ASCII.
    for (const char* no : {"", "+1", "-1", "1.0", " 1", "1e3", "\xd9\xa3"})
        EXPECT_FALSE(nimbrel::all_digits(no)) << no;
}

}  // namespace
