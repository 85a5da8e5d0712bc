// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/units.h"

#include <gtest/gtest.h>

#include <array>

namespace nimbrel {
namespace {

// At each of the WMO's limits the force steps up, and a tenth of m/s below it stays one lower.
TEST(Beaufort, StepsAtEveryPublishedLimit) {
    // Entry i is the lowest speed in m/s for force i + 1; the factor 3.6 turns it into the km/h
    // that beaufort_force takes. For i = 6, 13.9 m/s gives 7 and 13.8 gives 6.
    constexpr std::array<double, 12> from_ms = {0.3,  1.6,  3.4,  5.5,  8.0,  10.8,
                                                13.9, 17.2, 20.8, 24.5, 28.5, 32.7};
    for (std::size_t i = 0; i < from_ms.size(); ++i) {
        const int force = static_cast<int>(i) + 1;
        EXPECT_EQ(beaufort_force(from_ms[i] * 3.6), force) << from_ms[i] << " m/s";
        EXPECT_EQ(beaufort_force((from_ms[i] - 0.1) * 3.6), force - 1) << from_ms[i] << " m/s";
    }
    EXPECT_EQ(beaufort_force(0), 0);
    // Force 12 has no upper limit.
    EXPECT_EQ(beaufort_force(400), 12);
    // Figures the programs of the agencies round alike: 50 km/h is 13.9 m/s, force 7.
    EXPECT_EQ(beaufort_force(50), 7);
}

// Exact comparison is used where the result should come out to the last bits, a tolerance where a
// conversion factor may leave a rounding error.
TEST(UnitConversions, GiveTheUnitsFigures) {
    EXPECT_DOUBLE_EQ(temperature_in(-40, TemperatureUnit::Fahrenheit), -40);
    EXPECT_DOUBLE_EQ(temperature_in(100, TemperatureUnit::Fahrenheit), 212);
    EXPECT_DOUBLE_EQ(temperature_in(21.5, TemperatureUnit::Celsius), 21.5);
    EXPECT_NEAR(wind_in(100, WindUnit::Mph), 62.1371, 1e-9);
    EXPECT_NEAR(wind_in(36, WindUnit::MetresPerSecond), 10, 1e-12);
    EXPECT_NEAR(wind_in(1.852, WindUnit::Knots), 1, 1e-12);
    // 62 km/h is about 17.2 m/s, the lower limit of force 8.
    EXPECT_DOUBLE_EQ(wind_in(62, WindUnit::Beaufort), 8);
    EXPECT_DOUBLE_EQ(wind_in(62, WindUnit::Kmh), 62);
    EXPECT_NEAR(precipitation_in(25.4, PrecipitationUnit::Inches), 1, 1e-12);
    EXPECT_NEAR(distance_in(1.609344, DistanceUnit::Miles), 1, 1e-12);
    EXPECT_DOUBLE_EQ(distance_in(80, DistanceUnit::Kilometres), 80);
    // km_of undoes distance_in, so a distance entered in miles survives being kept in kilometres.
    EXPECT_NEAR(distance_in(km_of(300, DistanceUnit::Miles), DistanceUnit::Miles), 300, 1e-9);
}

// The optional last argument sets the decimals, but Beaufort stays whole even when given 1. Halves
// go up here, 62.5 to 63, unlike fixed(), which takes ties to even. A figure that rounds to zero
// loses its minus: -17.8 °C is -0.04 °F and reads "0.0", while -17.9 °C is -0.22 °F and keeps it.
TEST(UnitTexts, FigureAndSign) {
    const std::pair<std::string, std::string> cases[] = {
        {wind_text(62, WindUnit::Kmh), "62 km/h"},
        {wind_text(62, WindUnit::Mph), "39 mph"},
        {wind_text(62, WindUnit::MetresPerSecond, 1), "17.2 m/s"},
        {wind_text(62, WindUnit::Knots), "33 kn"},
        {wind_text(62, WindUnit::Beaufort, 1), "8 Bft"},
        {wind_text(62.5, WindUnit::Kmh), "63 km/h"},
        {precipitation_text(27.9, PrecipitationUnit::Millimetres), "27.9 mm"},
        {precipitation_text(27.9, PrecipitationUnit::Inches), "1.10 in"},
        {distance_text(80, DistanceUnit::Kilometres), "80 km"},
        {distance_text(80, DistanceUnit::Miles), "50 mi"},
        {temperature_figure(-0.3, TemperatureUnit::Celsius), "0"},
        {temperature_figure(-17.9, TemperatureUnit::Fahrenheit, 1), "-0.2"},
        {temperature_figure(-17.8, TemperatureUnit::Fahrenheit, 1), "0.0"},
        {std::string(temperature_sign(TemperatureUnit::Fahrenheit)), "\u00b0F"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

// Each unit's stored name reads back as that unit; a name of none gives the default.
TEST(UnitNames, RoundTripAndFallBackToTheDefault) {
    // Walking the tables covers each unit they list, including ones added later.
    for (const auto& c : temperature_units()) EXPECT_EQ(temperature_unit_named(c.stored), c.unit);
    for (const auto& c : wind_units()) EXPECT_EQ(wind_unit_named(c.stored), c.unit);
    for (const auto& c : precipitation_units())
        EXPECT_EQ(precipitation_unit_named(c.stored), c.unit);
    for (const auto& c : distance_units()) EXPECT_EQ(distance_unit_named(c.stored), c.unit);
    // Catches a wind unit lost from the table, which the loop above would pass over silently.
    EXPECT_EQ(wind_units().size(), 5u);
    // Names may come from a stored file, so an unknown one yields a usable unit instead of an
    // error.
    EXPECT_EQ(temperature_unit_named("kelvin"), TemperatureUnit::Celsius);
    EXPECT_EQ(wind_unit_named(""), WindUnit::Kmh);
    EXPECT_EQ(precipitation_unit_named("MM"), PrecipitationUnit::Millimetres);
    EXPECT_EQ(distance_unit_named("furlong"), DistanceUnit::Kilometres);
}

}  // namespace
}  // namespace nimbrel
