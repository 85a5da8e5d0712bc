// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/units.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"

namespace nimbrel {

namespace {

// Converts metric figures into the units chosen for display and writes them as text. The tables
// tie each unit to its stored name, and a lookup that finds no match falls back to the table's
// first entry, so the default must stay first. The text functions convert first, then round in
// figure, then add the sign; temperature_figure leaves the sign to its caller. Nothing here keeps
// changing state.
constexpr UnitChoice<TemperatureUnit> TEMPERATURES[] = {
    {TemperatureUnit::Celsius, "celsius", "\u00b0C"},
    {TemperatureUnit::Fahrenheit, "fahrenheit", "\u00b0F"},
};
// The last column holds the words offered for choosing; the sign beside a figure comes from
// wind_sign, so knots are "knots" here but "kn" there.
constexpr UnitChoice<WindUnit> WINDS[] = {
    {WindUnit::Kmh, "kmh", "km/h"},
    {WindUnit::Mph, "mph", "mph"},
    {WindUnit::MetresPerSecond, "ms", "m/s"},
    {WindUnit::Knots, "knots", "knots"},
    {WindUnit::Beaufort, "beaufort", "Beaufort"},
};
constexpr UnitChoice<PrecipitationUnit> PRECIPITATIONS[] = {
    {PrecipitationUnit::Millimetres, "mm", "mm"},
    {PrecipitationUnit::Inches, "inch", "inches"},
};
constexpr UnitChoice<DistanceUnit> DISTANCES[] = {
    {DistanceUnit::Kilometres, "km", "km"},
    {DistanceUnit::Miles, "mile", "miles"},
};

template <typename Unit>
Unit named(std::span<const UnitChoice<Unit>> choices, std::string_view stored) {
    // The match is exact and minds case, so "KMH" finds nothing and gives the first entry. Taking
    // front() needs a table with at least one entry.
    const auto it = std::find_if(choices.begin(), choices.end(),
                                 [stored](const auto& c) { return c.stored == stored; });
    return it == choices.end() ? choices.front().unit : it->unit;
}

// The lowest speed of each force from 1 to 12, in m/s (WMO, Manual on Codes, code table 1100).
constexpr std::array<double, 12> BEAUFORT_FROM_MS = {0.3,  1.6,  3.4,  5.5,  8.0,  10.8,
                                                     13.9, 17.2, 20.8, 24.5, 28.5, 32.7};

constexpr double KM_PER_MILE = 1.609344;
constexpr double KMH_PER_KNOT = 1.852;
constexpr double MM_PER_INCH = 25.4;

// Fixed-point text without a minus sign on a figure that rounds to zero; whole figures round
// half away from zero, as the forecast's lines always have.
std::string figure(double value, int decimals) {
    if (decimals == 0) return rounded_whole(value);
    std::string text = fixed(value, decimals);
    // A text made up of nothing but '-', '0' and '.' is a negative zero: -0.04 to one decimal
    // gives "-0.0" and becomes "0.0", while "-0.1" keeps its sign.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

}  // namespace

// The tables have static storage, so the spans handed out here stay valid for the whole run.
std::span<const UnitChoice<TemperatureUnit>> temperature_units() {
    return TEMPERATURES;
}
std::span<const UnitChoice<WindUnit>> wind_units() {
    return WINDS;
}
std::span<const UnitChoice<PrecipitationUnit>> precipitation_units() {
    return PRECIPITATIONS;
}
std::span<const UnitChoice<DistanceUnit>> distance_units() {
    return DISTANCES;
}

TemperatureUnit temperature_unit_named(std::string_view stored) {
    return named(temperature_units(), stored);
}
WindUnit wind_unit_named(std::string_view stored) {
    return named(wind_units(), stored);
}
PrecipitationUnit precipitation_unit_named(std::string_view stored) {
    return named(precipitation_units(), stored);
}
DistanceUnit distance_unit_named(std::string_view stored) {
    return named(distance_units(), stored);
}

int beaufort_force(double kmh) {
    // Tenths of m/s as whole numbers, so that 0.3 m/s is 3 and not a shade below it.
    const double tenths = std::round(kmh / 3.6 * 10);
    // The force is the number of lower limits reached. 62 km/h is 17.22 m/s, or 172 tenths, which
    // reaches the eight limits up to 17.2 and gives force 8. Below 0.3 m/s after rounding none is
    // reached, giving 0.
    const auto above = std::count_if(BEAUFORT_FROM_MS.begin(), BEAUFORT_FROM_MS.end(),
                                     [tenths](double ms) { return tenths >= std::round(ms * 10); });
    return static_cast<int>(above);
}

double temperature_in(double celsius, TemperatureUnit unit) {
    return unit == TemperatureUnit::Fahrenheit ? c_to_f(celsius) : celsius;
}

double wind_in(double kmh, WindUnit unit) {
    switch (unit) {
        case WindUnit::Mph:
            return kmh_to_mph(kmh);
        case WindUnit::MetresPerSecond:
            return kmh / 3.6;
        case WindUnit::Knots:
            return kmh / KMH_PER_KNOT;
        case WindUnit::Beaufort:
            return beaufort_force(kmh);
        case WindUnit::Kmh:
            break;
    }
    // Reached for km/h and for a value outside the enum, which is left unconverted.
    return kmh;
}

double precipitation_in(double mm, PrecipitationUnit unit) {
    return unit == PrecipitationUnit::Inches ? mm / MM_PER_INCH : mm;
}

double distance_in(double km, DistanceUnit unit) {
    return unit == DistanceUnit::Miles ? km / KM_PER_MILE : km;
}

double km_of(double distance, DistanceUnit unit) {
    // Uses the same factor as distance_in, so the two undo each other but for floating-point
    // rounding: 50 miles give 80.4672 km.
    return unit == DistanceUnit::Miles ? distance * KM_PER_MILE : distance;
}

std::string_view temperature_sign(TemperatureUnit unit) {
    return unit == TemperatureUnit::Fahrenheit ? "\u00b0F" : "\u00b0C";
}

std::string_view wind_sign(WindUnit unit) {
    // In the order of WindUnit.
    constexpr std::string_view SIGNS[] = {"km/h", "mph", "m/s", "kn", "Bft"};
    const auto at = static_cast<std::size_t>(unit);
    // A value past the table gets "km/h", which agrees with wind_in leaving such a speed as it is.
    // A new WindUnit needs its sign at the matching place.
    return at < std::size(SIGNS) ? SIGNS[at] : SIGNS[0];
}

std::string_view precipitation_sign(PrecipitationUnit unit) {
    return unit == PrecipitationUnit::Inches ? "in" : "mm";
}

std::string_view distance_sign(DistanceUnit unit) {
    return unit == DistanceUnit::Miles ? "mi" : "km";
}

std::string wind_text(double kmh, WindUnit unit, int decimals) {
    const int shown = unit == WindUnit::Beaufort ? 0 : decimals;
    return figure(wind_in(kmh, unit), shown) + " " + std::string(wind_sign(unit));
}

std::string precipitation_text(double mm, PrecipitationUnit unit) {
    // A tenth of an inch is 2.54 mm, too coarse for rain, hence two decimals: 27.9 mm is 1.098
    // inches and reads "1.10 in".
    const int decimals = unit == PrecipitationUnit::Inches ? 2 : 1;
    return figure(precipitation_in(mm, unit), decimals) + " " +
           std::string(precipitation_sign(unit));
}

std::string distance_text(double km, DistanceUnit unit) {
    return figure(distance_in(km, unit), 0) + " " + std::string(distance_sign(unit));
}

std::string temperature_figure(double celsius, TemperatureUnit unit, int decimals) {
    // Rounding comes after conversion: 20.4 °C is 68.72 °F and shows as 69, where rounding the
    // Celsius figure first would give 68.
    return figure(temperature_in(celsius, unit), decimals);
}

}  // namespace nimbrel
