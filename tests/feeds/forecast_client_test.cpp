// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/forecast_client.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace nimbrel {
namespace {

using namespace std::chrono;

// Checks the URL asked for a forecast and the way the JSON answer becomes a Forecast with UTC
// times. Answer tests send text through parse(), which chains parse_json and forecast_from_answer;
// answer() builds that text from parts that can be swapped one at a time. FETCHED is midnight UTC
// on the sample data's first date, so expected instants are written as offsets from it. The strict
// time readers are also called directly.
const TimePoint FETCHED = TimePoint(sys_days(year(2026) / December / 16));

// A small answer of two hours and one day; `hourly` and `daily` may be replaced whole.
std::string answer(const std::string& offset = "0", const std::string& hourly = "",
                   const std::string& daily = "") {
    // An empty argument selects the default, so answer("0", "", "7") replaces only the daily part.
    // A replacement is spliced in as it stands and need not be an object.
    const std::string h = hourly.empty() ? R"({"time": ["2026-12-16T23:00", "2026-12-17T00:00"],
        "temperature_2m": [1.5, null], "precipitation_probability": [20, 80],
        "precipitation": [0.0, 1.2], "weather_code": [3, 61], "wind_speed_10m": [10, 12],
        "wind_gusts_10m": [null, 55.5]})"
                                         : hourly;
    const std::string d = daily.empty() ? R"({"time": ["2026-12-16"], "weather_code": [61],
        "temperature_2m_max": [6.5], "temperature_2m_min": [1.0], "precipitation_sum": [3.2],
        "precipitation_probability_max": [80], "wind_gusts_10m_max": [55.5],
        "sunrise": ["2026-12-16T08:06"], "sunset": ["2026-12-16T15:53"]})"
                                        : daily;
    // The offset goes in as raw JSON: "39600" becomes a number, while "\"+1\"" becomes a string,
    // which the last bad-shape case relies on.
    return R"({"utc_offset_seconds": )" + offset + R"(, "timezone_abbreviation": "X", "hourly": )" +
           h + R"(, "daily": )" + d + "}";
}

Forecast parse(const std::string& text) {
    return forecast_from_answer(parse_json(text), 51.5, -0.12, FETCHED);
}

TEST(ForecastRequest, AsksForTheHoursAndDaysAtThePlace) {
    EXPECT_EQ(forecast_url("https://api.open-meteo.com/v1/forecast", 51.5, -0.12),
              "https://api.open-meteo.com/v1/forecast?latitude=51.5&longitude=-0.12&hourly="
              "temperature_2m,precipitation_probability,precipitation,weather_code,"
              "wind_speed_10m,wind_gusts_10m&daily=weather_code,temperature_2m_max,"
              "temperature_2m_min,precipitation_sum,precipitation_probability_max,"
              "wind_gusts_10m_max,sunrise,sunset&timezone=auto&forecast_days=7");
}

TEST(ForecastAnswer, TheLondonFixture) {
    const Forecast f = parse(testing::fixture("open_meteo_forecast_london.json"));
    // 7 days of 24 hours make 168. The sizes are asserted, not just expected, because the lines
    // below index into both lists.
    ASSERT_EQ(f.hours.size(), 168u);
    ASSERT_EQ(f.days.size(), 7u);
    EXPECT_EQ(f.timezone_abbreviation, "GMT");
    EXPECT_EQ(f.hours[0].time_utc, FETCHED);
    EXPECT_EQ(f.hours[0].temperature_c, 4.0);
    EXPECT_EQ(f.hours[0].weather_code, 2);
    // The last hour's nulls are gaps, not zeros.
    EXPECT_FALSE(f.hours.back().temperature_c);
    EXPECT_FALSE(f.hours.back().precipitation_probability);
    // Each value is a gap on its own: this hour lacks a temperature but keeps its gusts.
    EXPECT_EQ(f.hours.back().gusts_kmh, 23.4);
    EXPECT_EQ(f.days[1].weather_code, 95);
    EXPECT_EQ(f.days[1].gusts_max_kmh, 84.1);
    EXPECT_EQ(f.days[0].sunrise_utc, FETCHED + hours(8) + minutes(6));
}

TEST(ForecastAnswer, LocalTimesBecomeUtcEastAndWestOfGreenwich) {
    // 23:00 on the 16th at +11 h is 12:00 UTC; at -9 h it is 08:00 UTC on the 17th.
    const Forecast east = parse(answer("39600"));
    EXPECT_EQ(east.hours[0].time_utc, FETCHED + hours(12));
    // The date stays the place's calendar date, although its midnight is 13:00 UTC on the 15th.
    EXPECT_EQ(east.days[0].date, sys_days(year(2026) / December / 16));
    // Local midnight is FETCHED less 11 h; adding 08:06 gives 21:06 UTC on the 15th.
    EXPECT_EQ(east.days[0].sunrise_utc, FETCHED - hours(11) + hours(8) + minutes(6));
    EXPECT_EQ(local_clock(east, east.hours[1].time_utc), "00:00 X");
    const Forecast west = parse(answer("-32400"));
    EXPECT_EQ(west.hours[0].time_utc, FETCHED + days(1) + hours(8));
    // The day boundary is the place's own midnight, whatever the date in UTC.
    EXPECT_EQ(local_hour(west, west.hours[1].time_utc), "00:00");
    // The second hour is 09:00 UTC on the 17th; adding the offset of -9 h gives 00:00, which
    // floors to the 17th.
    EXPECT_EQ(floor<days>(west.hours[1].time_utc + west.utc_offset),
              sys_days(year(2026) / December / 17));
    EXPECT_FALSE(west.hours[1].temperature_c);
    EXPECT_FALSE(west.hours[0].gusts_kmh);
}

TEST(ForecastAnswer, BadShapesSayWhy) {
    // These pieces form an hourly object with the temperature list left out, so a case can put a
    // faulty one, or none, between them.
    const std::string two_times = R"("time": ["2026-12-16T23:00", "2026-12-17T00:00"])";
    const std::string rest = R"(, "precipitation_probability": [1, 2], "precipitation": [0, 0],
        "weather_code": [1, 2], "wind_speed_10m": [1, 2], "wind_gusts_10m": [1, 2]})";
    // Each answer is paired with the exact message it must cause. The two short objects also lack
    // an offset, yet the message expected is about 'hourly', so the order of the checks matters.
    // February 30 has the right form but is no real day.
    const std::pair<std::string, std::string> cases[] = {
        {"[1, 2]", "the answer is not an object"},
        {R"({"daily": {}})", "'hourly' is missing"},
        {R"({"hourly": [], "daily": {}})", "'hourly' is not an object"},
        {answer("0", "", "7"), "'daily' is not an object"},
        {answer("0", "{" + two_times + R"(, "temperature_2m": [1])" + rest),
         "'hourly.temperature_2m' has 1 values for 2 times"},
        {answer("0", "{" + two_times + rest), "'hourly.temperature_2m' is missing or not a list"},
        {answer("0", "{" + two_times + R"(, "temperature_2m": [1, "warm"])" + rest),
         "'hourly.temperature_2m' holds \"warm\", not a number"},
        {answer("0",
                R"({"time": ["2026-12-16T23:00", "yesterday"], "temperature_2m": [1, 2])" + rest),
         "'hourly.time' holds \"yesterday\", not a time"},
        {answer("0",
                R"({"time": ["2026-02-30T23:00", "2026-12-17T00:00"], "temperature_2m": [1, 2])" +
                    rest),
         "'hourly.time' holds \"2026-02-30T23:00\", not a time"},
        {answer("0", "{" + two_times + R"(, "temperature_2m": [1, 2])" +
                         R"(, "precipitation_probability": [1, 2], "precipitation": [0, 0],
        "weather_code": [1.5, 2], "wind_speed_10m": [1, 2], "wind_gusts_10m": [1, 2]})"),
         "'hourly.weather_code' holds 1.5, not a weather code"},
        {answer("\"+1\""), "'utc_offset_seconds' is not a number of seconds"},
    };
    for (const auto& [text, reason] : cases) {
        try {
            parse(text);
            // Without this an accepted bad answer would throw nothing and the case would pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ForecastAnswerError& e) {
            EXPECT_EQ(std::string(e.what()), reason);
        }
    }
}

TEST(ForecastAnswer, TimesAreReadStrictly) {
    EXPECT_TRUE(parse_local_minute("2026-12-16T14:00"));
    // Seconds may be present, and 2028 is a leap year; the same day in 2027 is refused below.
    EXPECT_TRUE(parse_local_minute("2028-02-29T23:59:59"));
    for (const char* bad : {"2026-12-16", "2026-12-16T24:00", "2026-12-16 14:00",
                            "2026-13-01T00:00", "2027-02-29T00:00", "2026-12-16T14:00Z", ""})
        EXPECT_FALSE(parse_local_minute(bad)) << bad;
    EXPECT_TRUE(parse_local_date("2026-12-16"));
}

}  // namespace
}  // namespace nimbrel
