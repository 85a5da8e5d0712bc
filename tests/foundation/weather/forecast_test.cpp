// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/weather/forecast.h"

#include <gtest/gtest.h>

#include "foundation/weather/weather_words.h"

namespace nimbrel {
namespace {

using namespace std::chrono;

// 2026-12-16 00:00 UTC.
const TimePoint MIDNIGHT = TimePoint(sys_days(year(2026) / December / 16));

// Hours from midnight UTC at the given offset: temperatures rise by one degree an hour from 2.
Forecast hours_of(int count, seconds offset = seconds(0), const char* zone = "GMT") {
    Forecast f;
    f.utc_offset = offset;
    f.timezone_abbreviation = zone;
    // The temperature wraps after ten hours, 2 to 11 and then 2 again, so a full 24-hour window
    // has the same range wherever it starts. The times stay in UTC whatever the offset; the last
    // value is the gusts.
    for (int i = 0; i < count; ++i)
        f.hours.push_back({MIDNIGHT + hours(i), 2.0 + i % 10, 10, 0.0, 3, 15, 25});
    return f;
}

TEST(WeatherWords, KnownCodesUnknownCodesAndTheirSymbols) {
    // Several codes share a symbol: 65 and 82 are both Rain, 75 and 86 both Snow. A code outside
    // the table keeps its number in the words, negative or not.
    const std::tuple<std::int64_t, std::string, WeatherSymbol> cases[] = {
        {0, "Clear sky", WeatherSymbol::Clear},
        {2, "Partly cloudy", WeatherSymbol::PartlyCloudy},
        {45, "Fog", WeatherSymbol::Fog},
        {55, "Dense drizzle", WeatherSymbol::Drizzle},
        {65, "Heavy rain", WeatherSymbol::Rain},
        {75, "Heavy snow fall", WeatherSymbol::Snow},
        {82, "Violent rain showers", WeatherSymbol::Rain},
        {86, "Heavy snow showers", WeatherSymbol::Snow},
        {99, "Thunderstorm with heavy hail", WeatherSymbol::Thunder},
        {4, "Unknown (code 4)", WeatherSymbol::Unknown},
        {-1, "Unknown (code -1)", WeatherSymbol::Unknown},
    };
    for (const auto& [code, words, symbol] : cases) {
        EXPECT_EQ(weather_words(code), words);
        EXPECT_EQ(weather_symbol(code), symbol) << code;
    }
}

TEST(Forecast, TheHourUnderWayAndTheLocalClock) {
    const Forecast f = hours_of(48, hours(11), "AEDT");
    // A time before the first hour gives the first index, 01:30 falls in hour 1, and a time past
    // the last hour gives the size, which is no valid index.
    EXPECT_EQ(first_hour_from(f, MIDNIGHT - minutes(5)), 0u);
    EXPECT_EQ(first_hour_from(f, MIDNIGHT + minutes(90)), 1u);
    EXPECT_EQ(first_hour_from(f, MIDNIGHT + hours(48)), 48u);
    // The local clock wraps both ways: 14:00 plus 11 hours is 01:00 the next day, and below, 02:00
    // minus 9 hours is 17:00 the day before.
    EXPECT_EQ(local_clock(f, MIDNIGHT + hours(14)), "01:00 AEDT");
    const Forecast west = hours_of(1, -hours(9), "AKST");
    EXPECT_EQ(local_clock(west, MIDNIGHT + hours(2)), "17:00 AKST");
    EXPECT_EQ(weekday_name(sys_days(year(2026) / December / 16)), "Wednesday");
    EXPECT_EQ(weekday_short(sys_days(year(2026) / December / 20)), "Sun");
}

TEST(Forecast, OutlookOfTheNext24Hours) {
    Forecast f = hours_of(48);
    EXPECT_EQ(outlook_line(f, MIDNIGHT),
              "Next 24 h: 2 to 11 \u00b0C, rain unlikely, gusts to 25 km/h");
    // Two likely hours, the later one with the higher chance: the line must name the first, 14:00,
    // not the peak at 16:00.
    f.hours[14].precipitation_probability = 70;
    f.hours[16].precipitation_probability = 90;
    f.hours[20].gusts_kmh = 61.6;
    // At 00:30 the hour under way still counts as the first of the 24. Gusts of 61.6 round to 62.
    EXPECT_EQ(outlook_line(f, MIDNIGHT + minutes(30)),
              "Next 24 h: 2 to 11 \u00b0C, rain likely from 14:00 GMT, gusts to 62 km/h");
    // The word follows that hour's weather.
    f.hours[14].weather_code = 73;
    EXPECT_NE(outlook_line(f, MIDNIGHT).find("snow likely from 14:00"), std::string::npos);
    f.hours[14].weather_code = 95;
    EXPECT_NE(outlook_line(f, MIDNIGHT).find("thunderstorms likely"), std::string::npos);
    // Past hours do not count, nor those beyond a day.
    EXPECT_EQ(outlook_line(f, MIDNIGHT + hours(21)).find("likely from"), std::string::npos);
    // The 48 hours end here, so none is left to sum up and the whole line gives way to the notice.
    EXPECT_EQ(outlook_line(f, MIDNIGHT + hours(48)), "Next 24 h: no forecast");
    // Missing temperatures leave them out; never a zero.
    for (ForecastHour& h : f.hours) h.temperature_c.reset();
    // Only 18 hours remain from 06:00 on the second day, and they still make a line. The raised
    // chances and gusts of the first day are behind it.
    EXPECT_EQ(outlook_line(f, MIDNIGHT + hours(30)), "Next 24 h: rain unlikely, gusts to 25 km/h");
}

TEST(Forecast, WindAheadWithinTwelveHours) {
    Forecast f = hours_of(48);
    EXPECT_FALSE(wind_ahead(f, MIDNIGHT));
    f.hours[15].gusts_kmh = 50.0;  // the level itself counts
    f.hours[16].gusts_kmh = 62.4;
    f.hours[30].gusts_kmh = 90.0;  // beyond twelve hours from 05:00
    // From 05:00 the window reaches to 17:00. The warning starts at the first hour at the level,
    // 15:00 with 50.0, while its figure is the highest in the window, 62.4 from 16:00.
    const auto wind = wind_ahead(f, MIDNIGHT + hours(5));
    ASSERT_TRUE(wind);
    EXPECT_EQ(wind->from, MIDNIGHT + hours(15));
    EXPECT_EQ(wind_ahead_text(f, *wind), "Gusts to 62 km/h expected from 15:00 GMT");
    EXPECT_FALSE(wind_ahead(f, MIDNIGHT + minutes(150)));  // 15:00 is 12.5 hours off
    // A missing gust is passed over, and 49.9 stays below the level of 50 although it would be
    // shown as 50: the comparison comes before any rounding.
    f.hours[15].gusts_kmh.reset();
    f.hours[16].gusts_kmh = 49.9;
    EXPECT_FALSE(wind_ahead(f, MIDNIGHT + hours(5)));
}

TEST(Forecast, DaySummaryInWords) {
    // The high comes before the low in the record, but the summary puts the low first: 2.7 becomes
    // 3 and 8.3 becomes 8.
    ForecastDay day{sys_days(year(2026) / December / 17), 95, 8.3, 2.7, 27.9, 100, 84.1};
    EXPECT_EQ(day_summary(day),
              "Thursday: Thunderstorm, 3 to 8 \u00b0C, 27.9 mm at 100 %, gusts to 84 km/h");
    // With the date alone set, the weekday is still named.
    EXPECT_EQ(day_summary(ForecastDay{sys_days(year(2026) / December / 18)}),
              "Friday: no forecast");
}

// The lines in the user's units: each figure converted, each sign its unit's.
TEST(Forecast, LinesInOtherUnits) {
    const Units imperial{TemperatureUnit::Fahrenheit, WindUnit::Mph, PrecipitationUnit::Inches,
                         DistanceUnit::Miles};
    const Units sailing{TemperatureUnit::Celsius, WindUnit::Knots, PrecipitationUnit::Millimetres,
                        DistanceUnit::Kilometres};
    Forecast f = hours_of(48);
    // Rounding follows the conversion: 2 and 11 °C are 35.6 and 51.8 °F, shown as 36 and 52, and
    // 25 km/h is 15.5 mph, shown as 16.
    EXPECT_EQ(outlook_line(f, MIDNIGHT, imperial),
              "Next 24 h: 36 to 52 \u00b0F, rain unlikely, gusts to 16 mph");
    ForecastDay day{sys_days(year(2026) / December / 17), 95, 8.3, 2.7, 27.9, 100, 84.1};
    // Inches keep two decimals where millimetres have one: 27.9 / 25.4 is 1.098, shown as 1.10.
    EXPECT_EQ(day_summary(day, imperial),
              "Thursday: Thunderstorm, 37 to 47 \u00b0F, 1.10 in at 100 %, gusts to 52 mph");
    EXPECT_EQ(day_summary(day, sailing),
              "Thursday: Thunderstorm, 3 to 8 \u00b0C, 27.9 mm at 100 %, gusts to 45 kn");
    f.hours[16].gusts_kmh = 62.4;
    // The search takes no units: its level is compared in km/h, and only the text below converts.
    // There 62.4 km/h is 17.3 m/s, which is force 8, and the units not named keep their defaults.
    const auto wind = wind_ahead(f, MIDNIGHT + hours(5));
    ASSERT_TRUE(wind);
    EXPECT_EQ(wind_ahead_text(f, *wind, {.wind = WindUnit::Beaufort}),
              "Gusts to 8 Bft expected from 16:00 GMT");
}

}  // namespace
}  // namespace nimbrel
