// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/weather/air_quality.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace std::chrono;

// Checks the wording of air quality and UV figures against a made-up forecast of two local days.
// The hours start at 08:00 UTC, which is midnight at the eight-hour offset, so an hour's index is
// also its local clock hour, and 24 to 47 are tomorrow. The tests shape the hours through two
// functions and set the current readings separately.
const TimePoint MIDNIGHT_PST = TimePoint(sys_days(year(2026) / December / 17) + hours(8));

// 48 hours from local midnight, every value as given by the functions of the hour.
AirQuality air_with(double (*aqi)(int), double (*uv)(int)) {
    AirQuality air;
    air.utc_offset = hours(-8);
    air.timezone_abbreviation = "PST";
    // The record takes UV before AQI, the reverse of this function's parameters.
    for (int h = 0; h < 48; ++h) air.hours.push_back({MIDNIGHT_PST + hours(h), uv(h), aqi(h)});
    return air;
}

TEST(AirCategories, TheIndicesBands) {
    // Values between bands show the rounding: 50.4 counts as 50 and stays Good, while among the UV
    // values below 2.5 is already Moderate and 7.4 still High.
    const std::pair<double, const char*> aqi[] = {
        {0, "Good"},        {50, "Good"},
        {50.4, "Good"},     {51, "Moderate"},
        {100, "Moderate"},  {101, "Unhealthy for Sensitive Groups"},
        {151, "Unhealthy"}, {201, "Very Unhealthy"},
        {301, "Hazardous"}, {500, "Hazardous"}};
    for (const auto& [value, word] : aqi)
        EXPECT_STREQ(aqi_category_text(aqi_category(value)), word) << value;
    const std::pair<double, const char*> uv[] = {
        {0, "Low"},    {2.4, "Low"},     {2.5, "Moderate"}, {5, "Moderate"}, {6, "High"},
        {7.4, "High"}, {8, "Very High"}, {10, "Very High"}, {11, "Extreme"}, {14, "Extreme"}};
    for (const auto& [value, word] : uv)
        EXPECT_STREQ(uv_category_text(uv_category(value)), word) << value;
}

TEST(AirLine, NowAndTodaysHighestUv) {
    // Hour 13 is 13:00 today and rounds from 6.6 to 7; hour 37 is 13:00 tomorrow.
    AirQuality air = air_with([](int) { return 42.0; },
                              [](int h) { return h == 13   ? 6.6
                                                 : h == 37 ? 9.0
                                                           : 1.0; });
    air.us_aqi = 42;
    air.uv_index = 3;
    // Tomorrow's 9 is not today's.
    EXPECT_EQ(air_line(air, MIDNIGHT_PST + hours(10)),
              "Air: AQI 42 (Good) · UV 3 (Moderate), up to 7 today");
    // With no readings and no hours, both figures become dashes and the "up to" part is left out.
    EXPECT_EQ(air_line(AirQuality{}, MIDNIGHT_PST), "Air: AQI -- · UV --");
}

TEST(AirAhead, UnhealthyAirOrStrongSunWithinTwelveHours) {
    const TimePoint now = MIDNIGHT_PST + hours(6);
    const AirQuality clean = air_with([](int) { return 40.0; }, [](int) { return 2.0; });
    EXPECT_EQ(air_ahead_text(clean, now), "");
    // From 06:00 the twelve hours are 06:00 to 17:00. The text names the first unhealthy hour,
    // 15:00, but the highest AQI, 162 + 17 = 179; 18:00 would have given 180.
    const AirQuality smoke =
        air_with([](int h) { return h >= 15 ? 162.0 + h : 90.0; }, [](int) { return 2.0; });
    EXPECT_EQ(air_ahead_text(smoke, now), "Unhealthy air expected from 15:00 PST (AQI 179)");
    // Beyond twelve hours is not yet a warning.
    EXPECT_EQ(air_ahead_text(smoke, now - hours(4)), "");
    // The UV warning likewise starts at 12:00 with 9.2 but quotes the peak of 11 from 13:00.
    const AirQuality sun = air_with([](int) { return 160.0; },
                                    [](int h) { return h == 12   ? 9.2
                                                       : h == 13 ? 11.0
                                                                 : 1.0; });
    AirQuality both = sun;
    both.us_aqi = 160;
    EXPECT_EQ(air_ahead_text(both, now),
              "Unhealthy air now (AQI 160); UV index 11 (Extreme) expected from 12:00 PST");
}

}  // namespace
}  // namespace nimbrel
