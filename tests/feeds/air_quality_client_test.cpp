// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/air_quality_client.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace nimbrel {
namespace {

using namespace std::chrono;

// Checks the wording of the air quality request and the reading of its answer, with no network
// involved. The answer tests go through one helper, which turns JSON text into values for fixed
// coordinates and this fixed fetch time, so no result depends on the clock. One test reads a
// recorded answer, the other feeds small broken ones and compares the reason given word for word.
const TimePoint FETCHED = TimePoint(sys_days(year(2026) / December / 17) + hours(18));

// Exceptions from either step pass straight through to the caller, which the table of bad shapes
// relies on.
AirQuality parse(const std::string& text) {
    return air_quality_from_answer(parse_json(text), 37.7749, -122.4194, FETCHED);
}

TEST(AirQualityRequest, AsksForTheValuesNowAndTwoDaysOfHours) {
    EXPECT_EQ(air_quality_url("https://air-quality-api.open-meteo.com/v1/air-quality", 37.7749,
                              -122.4194),
              "https://air-quality-api.open-meteo.com/v1/air-quality?latitude=37.7749&longitude="
              "-122.4194&current=us_aqi,european_aqi,pm2_5,pm10,ozone,nitrogen_dioxide,uv_index"
              "&hourly=uv_index,us_aqi&timezone=auto&forecast_hours=48");
}

TEST(AirQualityAnswer, TheSanFranciscoFixture) {
    const AirQuality air = parse(testing::fixture("open_meteo_air_quality_sf.json"));
    EXPECT_EQ(air.us_aqi, 42);
    EXPECT_EQ(air.european_aqi, 28);
    EXPECT_EQ(air.pm2_5, 7.9);
    EXPECT_EQ(air.nitrogen_dioxide, 18.3);
    EXPECT_EQ(air.uv_index, 2.5);
    EXPECT_EQ(air.timezone_abbreviation, "PST");
    // Stops the test here when the count is wrong, because the first hour is read next.
    ASSERT_EQ(air.hours.size(), 48u);
    // Local midnight in California is eight in the morning in UTC.
    EXPECT_EQ(air.hours[0].time_utc, TimePoint(sys_days(year(2026) / December / 17) + hours(8)));
    EXPECT_EQ(air.hours[0].us_aqi, 38);
}

TEST(AirQualityAnswer, BadShapesGiveTheirReason) {
    // A valid block of one hour, shared by several cases so that their fault lies elsewhere. Its
    // null UV index is accepted, as the last check shows.
    const std::string hourly = R"("hourly": {"time": ["2026-12-17T00:00"], "uv_index": [null],
        "us_aqi": [40]})";
    const struct {
        std::string answer;
        const char* reason;
    } cases[] = {
        {"[]", "the answer is not an object"},
        {"{" + hourly + "}", "'current' is missing or not an object"},
        {R"({"current": {"us_aqi": "bad"}, )" + hourly + "}", "'current.us_aqi' is not a number"},
        {R"({"current": {}})", "'hourly' is missing or not an object"},
        {R"({"current": {}, "hourly": {"time": ["2026-12-17T00:00"], "uv_index": [],
            "us_aqi": [1]}})",
         "'hourly.uv_index' has 0 values for 1 times"},
        {R"({"current": {}, "hourly": {"time": ["noon"], "uv_index": [1], "us_aqi": [1]}})",
         "'hourly.time' holds noon, not a time"},
        {R"({"utc_offset_seconds": 1e9, "current": {}, )" + hourly + "}",
         "'utc_offset_seconds' is not a number of seconds"},
    };
    // An answer that is read without complaint is recorded as a failure, and the loop goes on to
    // the next case.
    for (const auto& c : cases) {
        try {
            parse(c.answer);
            ADD_FAILURE() << c.answer;
        } catch (const AirAnswerError& e) {
            EXPECT_STREQ(e.what(), c.reason) << c.answer;
        }
    }
    // Values the service does not know are nulls, not zeros.
    const AirQuality gaps = parse(R"({"current": {"us_aqi": null}, )" + hourly + "}");
    EXPECT_FALSE(gaps.us_aqi);
    EXPECT_FALSE(gaps.hours[0].uv_index);
}

}  // namespace
}  // namespace nimbrel
