// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/weather_client.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace nimbrel {
namespace {

// The label, coordinates and fetch time are fixed, so a test can tell what came from the caller
// and what came from the answer.
WeatherSnapshot from_text(const std::string& answer) {
    return weather_from_answer(parse_json(answer), "Here", 1.0, 2.0, TimePoint{});
}

// The argument is raw JSON for the current_weather value and need not be an object, which the
// tests of bad shapes rely on.
WeatherSnapshot with_current(const std::string& current) {
    return from_text(R"({"current_weather": )" + current + "}");
}

TEST(WeatherQuery, CoordinatesKeepAllTheirDigits) {
    // Numbers are written with just the digits needed to read the same value back, and a whole
    // number keeps its ".0".
    EXPECT_EQ(encode_query(weather_query(37.7749, -122.4194)),
              "latitude=37.7749&longitude=-122.4194&current_weather=true&timezone=UTC");
    EXPECT_EQ(encode_query(weather_query(38.0, 1e-05)),
              "latitude=38.0&longitude=1e-05&current_weather=true&timezone=UTC");
    // The plus sign in 1e+16 must be escaped as %2B, because a bare plus stands for a space in a
    // query, as the next check shows.
    EXPECT_EQ(encode_query(weather_query(12.34567, 1e16)),
              "latitude=12.34567&longitude=1e%2B16&current_weather=true&timezone=UTC");
    // Text outside ASCII is escaped byte by byte from UTF-8, so ü takes two escapes.
    EXPECT_EQ(encode_query({{"a b", "x&y=z/ü"}}), "a+b=x%26y%3Dz%2F%C3%BC");
}

// Several places in one request: the coordinates as lists, and the answers matched in order.
TEST(WeatherAnswer, SeveralPlacesMatchedInOrder) {
    const std::vector<SavedPlace> two = {{"A", 1.5, -2.25}, {"B", 1e-05, 3.0}};
    // All latitudes go in one parameter and all longitudes in the other, both in the order of the
    // places. The commas between them are escaped as %2C.
    EXPECT_EQ(encode_query(weather_query(two)),
              "latitude=1.5%2C1e-05&longitude=-2.25%2C3.0&current_weather=true&timezone=UTC");
    const auto readings = weathers_from_answer(
        parse_json(
            R"([{"current_weather": {"temperature": 1}}, {"current_weather": {"temperature": 2}}])"),
        two, TimePoint{});
    ASSERT_EQ(readings.size(), 2u);
    // The answer here carries no names or coordinates, so label and position come from the place
    // at the same index.
    EXPECT_EQ(readings[1].location_label, "B");
    EXPECT_EQ(readings[1].lat, 1e-05);
    EXPECT_EQ(readings[1].temperature_c, 2.0);
    // One place asked: the service answers an object, not a list.
    const auto one = weathers_from_answer(parse_json(R"({"current_weather": {"temperature": 5}})"),
                                          {two[0]}, TimePoint{});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].temperature_c, 5.0);
    // Answers are matched only by position, so a single object or a list of the wrong length
    // cannot be assigned to two places and throws.
    EXPECT_THROW(weathers_from_answer(parse_json(R"({"current_weather": {}})"), two, TimePoint{}),
                 WeatherAnswerError);
    EXPECT_THROW(weathers_from_answer(parse_json("[{}]"), two, TimePoint{}), WeatherAnswerError);
    // One bad entry fails the whole list. It is the second that does so: an entry without
    // current_weather merely gives absent readings, but one where it is a number is an error.
    EXPECT_THROW(
        weathers_from_answer(parse_json(R"([{}, {"current_weather": 3}])"), two, TimePoint{}),
        WeatherAnswerError);
}

TEST(WeatherAnswer, ReadsTheCurrentWeatherMembers) {
    WeatherSnapshot s = with_current(
        R"({"temperature": 12.3, "windspeed": 5, "winddirection": 90, "weathercode": 3,
            "is_day": 1, "time": "2026-12-15T12:00"})");
    EXPECT_EQ(s.location_label, "Here");
    EXPECT_EQ(s.lat, 1.0);
    EXPECT_EQ(s.lon, 2.0);
    EXPECT_EQ(s.temperature_c, 12.3);
    EXPECT_EQ(s.windspeed_kmh, 5.0);
    EXPECT_EQ(s.winddirection_deg, 90.0);
    EXPECT_EQ(s.weathercode, 3);
    EXPECT_EQ(s.is_day, 1);
    EXPECT_EQ(s.time_iso, "2026-12-15T12:00");
    ASSERT_TRUE(s.raw);
    // The raw copy is the whole answer, not just the current_weather object inside it.
    EXPECT_EQ(s.raw->members()[0].first, "current_weather");
}

TEST(WeatherAnswer, WeatherCodeAndDayFlagNeedPlainDigits) {
    // Text is accepted only if it consists of digits, so "03" gives 3 while a space, a sign or an
    // empty string gives nothing. The number 3.0 and true are refused too, and a value too large
    // for 64 bits becomes absent instead of wrapping round.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"3", 3},
        {"\"3\"", 3},
        {"\"03\"", 3},
        {"3.0", std::nullopt},
        {"-1", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"\"3a\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\" 3\"", std::nullopt},
        {"[3]", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [code, expected] : cases) {
        // The same text goes into both members, so one table checks that they follow the same
        // rule.
        std::string current =
            std::string(R"({"weathercode": )") + code + R"(, "is_day": )" + code + "}";
        WeatherSnapshot s = with_current(current);
        EXPECT_EQ(s.weathercode, expected) << code;
        EXPECT_EQ(s.is_day, expected) << code;
    }
}

TEST(WeatherAnswer, ReadingsAreAbsentWhenTheyCannotBeConverted) {
    // Readings are more lenient than the codes above: true counts as 1.0 and numeric text is
    // converted. What cannot be converted is absent, never 0, which would look like a real
    // temperature.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"null", std::nullopt}, {"\"12.5\"", 12.5},    {"\"warm\"", std::nullopt},
        {"true", 1.0},          {"[1]", std::nullopt}, {"{}", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        WeatherSnapshot s = with_current(std::string(R"({"temperature": )") + value +
                                         R"(, "windspeed": )" + value + "}");
        EXPECT_EQ(s.temperature_c, expected) << value;
        EXPECT_EQ(s.windspeed_kmh, expected) << value;
        EXPECT_EQ(s.winddirection_deg, std::nullopt);  // missing
    }
}

TEST(WeatherAnswer, TimeIsTextOrThePlainTextOfTheValue) {
    // A number is turned into its text, while null and a missing member both leave the time
    // absent.
    EXPECT_EQ(with_current(R"({"time": 12})").time_iso, "12");
    EXPECT_EQ(with_current(R"({"time": 1.5})").time_iso, "1.5");
    EXPECT_EQ(with_current(R"({"time": null})").time_iso, std::nullopt);
    EXPECT_EQ(with_current(R"({})").time_iso, std::nullopt);
}

TEST(WeatherAnswer, ShapesOfTheWholeAnswer) {
    // No current_weather: every reading absent, raw the whole answer.
    WeatherSnapshot missing = from_text(R"({"latitude": 1})");
    // Tests presence and not value, so a temperature of 0.0 would also count as present and fail
    // here.
    EXPECT_FALSE(missing.temperature_c || missing.weathercode || missing.time_iso);
    EXPECT_EQ(Json(*missing.raw), parse_json(R"({"latitude": 1})"));

    // Not an object: wrapped in {"raw": ...}.
    WeatherSnapshot array = from_text("[1, 2]");
    EXPECT_FALSE(array.temperature_c);
    EXPECT_EQ(Json(*array.raw), parse_json(R"({"raw": [1, 2]})"));

    // A current_weather that is present must be an object; even null throws, unlike a missing
    // member, which only leaves the readings absent.
    for (const char* bad : {"null", "1", "\"x\"", "true", "[]"})
        EXPECT_THROW(with_current(bad), WeatherAnswerError) << bad;
}

TEST(WeatherAnswer, RealLondonAnswer) {
    WeatherSnapshot s = from_text(testing::fixture("open_meteo_current_london.json"));
    EXPECT_EQ(s.temperature_c, 14.1);
    EXPECT_EQ(s.windspeed_kmh, 14.4);
    EXPECT_EQ(s.winddirection_deg, 188.0);
    // A code of 0 is a real reading and must not be mistaken for an absent one.
    EXPECT_EQ(s.weathercode, 0);
    EXPECT_EQ(s.is_day, 1);
    EXPECT_TRUE(s.time_iso);
}

}  // namespace
}  // namespace nimbrel
