// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/json/json.h"
#include "foundation/text/values.h"
#include "support/fixtures.h"

namespace nimbrel {
namespace {

using testing::fixture;

// Feeds texts to parse_json and values to write_json and pretty_json, and checks both directions
// against fixed results. The reading tests cover number kinds, repeated keys, escapes, malformed
// input and the limits on depth and value count. The writing tests build values in memory and
// compare the exact text, indentation and key order included. The last test joins the two halves:
// real answers that are read, written and read again must give equal values and the same bytes.
// The builder below sets members in the order listed, which the tests of held order rely on.
Json obj(std::initializer_list<std::pair<std::string, Json>> members) {
    JsonObject o;
    for (const auto& [k, v] : members) o.set(k, v);
    return Json(std::move(o));
}

// Walks the object in its held order, so a comparison with the result checks the place of each key
// as well as its presence.
std::vector<std::string> keys_of(const Json& value) {
    std::vector<std::string> keys;
    for (const auto& [key, member] : value.as_object()) keys.push_back(key);
    return keys;
}

TEST(JsonRead, KeepsWholeAndFractionalNumbersApart) {
    Json v = parse_json(R"([1, -0, 1.0, 1E2, 1.50, -9223372036854775808, 9223372036854775808])");
    const JsonArray& a = v.as_array();
    EXPECT_EQ(a[0], Json(std::int64_t{1}));
    // Without a fraction or exponent, -0 is a whole number. Only its kind is checked here; 1E2
    // below has an exponent and so becomes the fractional 100.0.
    EXPECT_TRUE(a[1].is_int());
    EXPECT_EQ(a[2], Json(1.0));
    EXPECT_EQ(a[3], Json(100.0));
    EXPECT_EQ(a[4], Json(1.5));
    EXPECT_EQ(a[5], Json(std::numeric_limits<std::int64_t>::min()));
    // One above the largest 64-bit signed value, so it must become a BigInt rather than wrap or
    // lose digits as a double. The smallest value, just before it, still fits.
    EXPECT_EQ(a[6], Json(BigInt{"9223372036854775808"}));
}

TEST(JsonRead, NonFiniteWordsAndOutOfRangeNumbers) {
    Json v = parse_json("[NaN, Infinity, -Infinity, 1e400, -1e400, 1e-400]");
    const JsonArray& a = v.as_array();
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(a[0].as_double()));
    EXPECT_EQ(a[1].as_double(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(a[2].as_double(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(a[3].as_double(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(a[4].as_double(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(a[5].as_double(), 0.0);
    // The numbers that overflowed are written as Infinity, not in their first spelling, and the
    // underflowed one as 0.0, which keeps it a fractional number.
    EXPECT_EQ(write_json(v, KeyOrder::Held),
              "[\n  NaN,\n  Infinity,\n  -Infinity,\n  Infinity,\n  -Infinity,\n  0.0\n]");
}

TEST(JsonRead, RepeatedKeyKeepsFirstPlaceAndLastValue) {
    Json v = parse_json(R"({"a": 1, "b": 2, "a": 3})");
    EXPECT_EQ(keys_of(v), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*v.find("a"), Json(3));

    // Large objects find repeats through an index: same rule.
    std::string text = "{";
    for (int i = 0; i < 100; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    // 102 pairs are read but two repeat earlier keys, so 100 members remain. One repeat hits a key
    // near the front, the other the last one added.
    text += "\"k5\": \"last\", \"k99\": null}";
    Json big = parse_json(text);
    EXPECT_EQ(big.as_object().size(), 100u);
    // Looked up by position, not by key: a repeat that moved its key to the end would fail here.
    EXPECT_EQ(big.as_object().members()[5].second, Json("last"));
    EXPECT_TRUE(big.as_object().members()[99].second.is_null());
}

TEST(JsonRead, StringsAndEscapes) {
    Json v = parse_json(R"(["a\"b\\c\/d\b\f\n\r\t", "\u00fc\ud83d\ude00", "\ud800x", "ü"])");
    const JsonArray& a = v.as_array();
    EXPECT_EQ(a[0].as_string(), "a\"b\\c/d\b\f\n\r\t");
    EXPECT_EQ(a[1].as_string(), "\xc3\xbc\xf0\x9f\x98\x80");
    // A lone surrogate survives and is written back as the same escape.
    EXPECT_EQ(write_json(a[2], KeyOrder::Held), R"("\ud800x")");
    EXPECT_EQ(a[3].as_string(), "\xc3\xbc");
}

TEST(JsonRead, RejectsWhatIsNotJson) {
    // Besides broken syntax, the list holds near misses of accepted input: "nan" and "-Inf"
    // against NaN and -Infinity, a raw control byte in a string, a byte order mark, and bytes that
    // are not complete UTF-8.
    const char* bad[] = {
        "",         " ",        "{",          "[1,]",    "{\"a\" 1}", "01",
        "1.",       "-",        "+1",         "nan",     "tru",       "\"abc",
        "[1] [2]",  "{'a': 1}", "\"\x01\"",   "\"\\x\"", "\"\\u12\"", "\xef\xbb\xbf{}",
        "\"\xff\"", "\"\xc3\"", "{\"a\":1,}", "-Inf",    "[1 2]",
    };
    for (const char* text : bad) EXPECT_THROW(parse_json(text), JsonParseError) << text;
}

TEST(JsonRead, RefusesDeepNestingWithAnOrdinaryError) {
    // The brackets are never closed, so the text is malformed as well; what matters is that the
    // reader throws instead of exhausting the stack.
    std::string deep(100000, '[');
    EXPECT_THROW(parse_json(deep), JsonParseError);
    // 1,000 levels are read; one more is refused.
    std::string ok = std::string(1000, '[') + std::string(1000, ']');
    EXPECT_NO_THROW(parse_json(ok));
    EXPECT_THROW(parse_json("[" + ok + "]"), JsonParseError);
}

// A reader's own limits: the depth and the count of values, each at its edge; the depth never
// beyond the reader's own whatever is asked.
TEST(JsonRead, LimitsOfDepthAndValues) {
    // Each limit is the depth first, then the count of values. Only lists and objects add depth:
    // [[1]] is two levels deep, while the empty innermost object in the fourth case still counts
    // as a third.
    const struct {
        const char* text;
        JsonLimits limits;
        bool read;
    } cases[] = {
        {"[[1]]", {2, 10}, true},
        {"[[[1]]]", {2, 10}, false},
        {"{\"a\": {\"b\": 1}}", {2, 10}, true},
        {"{\"a\": {\"b\": {}}}", {2, 10}, false},
        {"[1, 2, 3]", {64, 4}, true},  // the list and its three numbers
        {"[1, 2, 3]", {64, 3}, false},
        {"{\"a\": \"x\", \"b\": null}", {64, 3}, true},  // keys are no values
        {"7", {64, 1}, true},
        {"7", {64, 0}, false},
    };
    for (const auto& c : cases) {
        if (c.read)
            EXPECT_NO_THROW(parse_json(c.text, c.limits)) << c.text;
        else
            EXPECT_THROW(parse_json(c.text, c.limits), JsonParseError) << c.text;
    }
    // 1,001 nested lists are far below both limits asked for, so only the reader's own cap of
    // 1,000 levels can refuse them.
    const std::string deep = std::string(1001, '[') + std::string(1001, ']');
    EXPECT_THROW(parse_json(deep, {5000, 100000}), JsonParseError);
}

TEST(JsonWrite, ValuesNestedBeyondFourThousandLevelsShowAMarker) {
    // Builds from the inside out. The starting empty list is the first level and the loop adds the
    // rest, so nested(3) gives [[[]]].
    const auto nested = [](int levels) {
        Json v(JsonArray{});
        for (int i = 1; i < levels; ++i) {
            JsonArray outer;  // moved in, never copied: a copy would walk all the levels
            outer.push_back(std::move(v));
            v = Json(std::move(outer));
        }
        return v;
    };
    // The outer value and 4,000 levels inside it are written; one more level is not.
    const std::string fits = write_json(nested(4001), KeyOrder::Held);
    EXPECT_TRUE(fits.starts_with("[\n  [\n    ["));
    EXPECT_EQ(fits.find("<value"), std::string::npos);
    // The marker replaces the whole text, not just the innermost value, so no half-written JSON
    // comes out.
    EXPECT_EQ(write_json(nested(4002), KeyOrder::Held), "<value nested too deeply to show>");
}

TEST(JsonWrite, LayoutOfTheTextForm) {
    // "b" is put in before "a" so that the two writers must differ: pretty_json sorts the keys,
    // while KeyOrder::Held leaves them as inserted.
    Json v = obj({{"b", Json(JsonObject{})}, {"a", Json(JsonArray{Json(1), Json(2.5)})}});
    EXPECT_EQ(pretty_json(v), "{\n  \"a\": [\n    1,\n    2.5\n  ],\n  \"b\": {}\n}");
    EXPECT_EQ(write_json(v, KeyOrder::Held),
              "{\n  \"b\": {},\n  \"a\": [\n    1,\n    2.5\n  ]\n}");
    EXPECT_EQ(pretty_json(Json(JsonObject{})), "{}");
    EXPECT_EQ(pretty_json(Json(JsonArray{})), "[]");
    EXPECT_EQ(pretty_json(Json("text")), "\"text\"");
    EXPECT_EQ(pretty_json(Json(nullptr)), "null");
    EXPECT_EQ(pretty_json(Json(true)), "true");
    EXPECT_EQ(pretty_json(Json(JsonArray{Json(JsonArray{}), Json(JsonObject{})})),
              "[\n  [],\n  {}\n]");
}

TEST(JsonWrite, SortsKeysByCodePoint) {
    // The keys go in as the exact reverse of the expected order. They compare as text, not as
    // numbers, so "10" comes before "9", and capitals come before "_" and small letters.
    Json v = obj({{"\xc3\xa4", 1}, {"a", 2}, {"_", 3}, {"B", 4}, {"A", 5}, {"9", 6}, {"10", 7}});
    EXPECT_EQ(pretty_json(v),
              "{\n  \"10\": 7,\n  \"9\": 6,\n  \"A\": 5,\n  \"B\": 4,\n  \"_\": 3,\n  \"a\": 2,\n"
              "  \"\\u00e4\": 1\n}");
    // Nested objects are sorted too.
    EXPECT_EQ(pretty_json(obj({{"z", obj({{"y", 1}, {"x", 2}})}})),
              "{\n  \"z\": {\n    \"x\": 2,\n    \"y\": 1\n  }\n}");
}

TEST(JsonWrite, EscapesEverythingOutsidePrintableAscii) {
    // The explicit length matters for the text with a zero byte, which would otherwise end at "a".
    // A slash is written bare although the reader also accepts it escaped, and DEL is escaped
    // although it is ASCII.
    const std::pair<std::string, const char*> cases[] = {
        {"q\"b\\s/", R"("q\"b\\s/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {"\xc3\xbc", R"("\u00fc")"},
        {"\xe2\x82\xac", R"("\u20ac")"},
        {"\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
    };
    for (const auto& [text, written] : cases) EXPECT_EQ(pretty_json(Json(text)), written);
}

TEST(JsonWrite, NumbersKeepTheirKind) {
    // A fractional number keeps its ".0" so that reading it back does not turn it into a whole
    // one: 5.0 stays apart from 120, and -0.0 keeps its sign.
    Json v = obj({{"w", 120},
                  {"f", 5.0},
                  {"lat", 38.0},
                  {"neg", -0.0},
                  {"tiny", 1e-05},
                  {"big", BigInt{"-123456789012345678901234567890"}}});
    EXPECT_EQ(write_json(v, KeyOrder::Held),
              "{\n  \"w\": 120,\n  \"f\": 5.0,\n  \"lat\": 38.0,\n  \"neg\": -0.0,\n"
              "  \"tiny\": 1e-05,\n  \"big\": -123456789012345678901234567890\n}");
}

TEST(JsonRoundTrip, FourHundredDigitWholeNumberIsKeptExactly) {
    std::string digits = "9" + std::string(399, '3');
    Json v = parse_json("{\"n\": " + digits + "}");
    EXPECT_EQ(write_json(v, KeyOrder::Held), "{\n  \"n\": " + digits + "\n}");
    // About 9.3e399 is beyond the range of a double, so safe_float returns the fallback it was
    // given.
    EXPECT_EQ(safe_float(*v.find("n"), -1.0), -1.0);
}

TEST(JsonRoundTrip, RealAnswersReadWriteReadKeepValuesAndOrder) {
    for (const char* name : {"open_meteo_current_berlin.json", "open_meteo_current_london.json",
                             "usgs_all_day.geojson", "usgs_all_week.geojson"}) {
        Json first = parse_json(fixture(name));
        std::string written = write_json(first, KeyOrder::Held);
        Json second = parse_json(written);
        EXPECT_EQ(first, second) << name;  // members compare in order
        EXPECT_EQ(write_json(second, KeyOrder::Held), written) << name;
        // The cast is needed where char is signed: a byte such as 0xc3 would be negative there and
        // pass as below 0x80.
        EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        })) << name;
    }
}

}  // namespace
}  // namespace nimbrel
