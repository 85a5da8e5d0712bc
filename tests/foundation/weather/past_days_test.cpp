// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/weather/past_days.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace std::chrono;

// Checks the temperature difference between now and the same hour a day earlier, then the sentence
// made from such a difference. Readings are placed relative to this fixed moment, so the results
// don't depend on the clock.
const TimePoint NOW = TimePoint(sys_days(year(2027) / January / 3)) + hours(14) + minutes(5);

TEST(PastDays, WarmerThanYesterdayAtThisHour) {
    struct Case {
        const char* what;
        std::vector<PastReading> readings;
        std::optional<double> delta;
    };
    // In the first case yesterday's readings lie 40, 5 and 10 minutes from the same time, so 3.0
    // is compared and 5.1 - 3.0 gives 2.1. At 45 minutes off, a reading no longer counts.
    const Case cases[] = {
        {"the nearest of yesterday's",
         {{NOW - days(1) - minutes(40), 1.0},
          {NOW - days(1) - minutes(5), 3.0},
          {NOW - days(1) + minutes(10), 2.5},
          {NOW - minutes(5), 5.1}},
         5.1 - 3.0},
        {"colder", {{NOW - days(1), 8.0}, {NOW, 6.5}}, -1.5},
        {"none yesterday within half an hour",
         {{NOW - days(1) - minutes(45), 3.0}, {NOW, 6.0}},
         std::nullopt},
        {"nothing this last hour",
         {{NOW - days(1) - hours(2), 3.0}, {NOW - hours(2), 6.0}},
         std::nullopt},
        {"a reading without a temperature stands for none",
         {{NOW - days(1), std::nullopt}, {NOW, 6.0}},
         std::nullopt},
        {"none at all", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> delta = warmer_than_yesterday(c.readings, NOW);
        // A mismatch ends the test here, so `*c.delta` below is read only when both hold a value.
        ASSERT_EQ(delta.has_value(), c.delta.has_value()) << c.what;
        if (delta) {
            EXPECT_NEAR(*delta, *c.delta, 1e-9) << c.what;
        }
    }
}

TEST(PastDays, TheLineInTheUnitChosen) {
    EXPECT_EQ(than_yesterday_text(2.1, TemperatureUnit::Celsius),
              "2.1° warmer than yesterday at this hour");
    EXPECT_EQ(than_yesterday_text(-0.4, TemperatureUnit::Celsius),
              "0.4° colder than yesterday at this hour");
    // A difference of 2 °C is 3.6 °F, not 35.6.
    EXPECT_EQ(than_yesterday_text(2.0, TemperatureUnit::Fahrenheit),
              "3.6° warmer than yesterday at this hour");
    // At one decimal 0.04 would show as 0.0, so the text names no direction; negative zero
    // likewise isn't "colder".
    EXPECT_EQ(than_yesterday_text(0.04, TemperatureUnit::Celsius),
              "As warm as yesterday at this hour");
    EXPECT_EQ(than_yesterday_text(-0.0, TemperatureUnit::Celsius),
              "As warm as yesterday at this hour");
}

}  // namespace
}  // namespace nimbrel
