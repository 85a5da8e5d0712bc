// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace nimbrel {

// The units the views beyond the weather's own two lines show their figures in. The feeds
// give Celsius, km/h, millimetres and kilometres; everything is converted only for showing.
enum class TemperatureUnit { Celsius, Fahrenheit };
enum class WindUnit { Kmh, Mph, MetresPerSecond, Knots, Beaufort };
enum class PrecipitationUnit { Millimetres, Inches };
enum class DistanceUnit { Kilometres, Miles };

struct Units {
    TemperatureUnit temperature = TemperatureUnit::Celsius;
    WindUnit wind = WindUnit::Kmh;
    PrecipitationUnit precipitation = PrecipitationUnit::Millimetres;
    DistanceUnit distance = DistanceUnit::Kilometres;

    bool operator==(const Units&) const = default;
};

// One choice of a unit: its name in the configuration and the words the Settings tab offers.
template <typename Unit>
struct UnitChoice {
    Unit unit;
    std::string_view stored;
    std::string_view shown;
};

// Every unit of a kind, the default first.
std::span<const UnitChoice<TemperatureUnit>> temperature_units();
std::span<const UnitChoice<WindUnit>> wind_units();
std::span<const UnitChoice<PrecipitationUnit>> precipitation_units();
std::span<const UnitChoice<DistanceUnit>> distance_units();

// The unit of a stored name; a name of no unit gives the default.
TemperatureUnit temperature_unit_named(std::string_view stored);
WindUnit wind_unit_named(std::string_view stored);
PrecipitationUnit precipitation_unit_named(std::string_view stored);
DistanceUnit distance_unit_named(std::string_view stored);

// The Beaufort force of a wind: the WMO's limits, which are given in m/s to a tenth (force 1
// from 0.3, 2 from 1.6, ... 12 from 32.7), so the speed is rounded to a tenth of m/s first.
int beaufort_force(double kmh);

// A figure in the chosen unit; a Beaufort wind is its force.
double temperature_in(double celsius, TemperatureUnit unit);
double wind_in(double kmh, WindUnit unit);
double precipitation_in(double mm, PrecipitationUnit unit);
double distance_in(double km, DistanceUnit unit);
// A distance in the unit back in km.
double km_of(double distance, DistanceUnit unit);

// The unit's sign as it follows a figure: "°C", "km/h", "m/s", "kn", "Bft", "mm", "in", "km",
// "mi".
std::string_view temperature_sign(TemperatureUnit unit);
std::string_view wind_sign(WindUnit unit);
std::string_view precipitation_sign(PrecipitationUnit unit);
std::string_view distance_sign(DistanceUnit unit);

// Figures with their sign. A wind is a whole number (or `decimals` of them; a force is always
// whole), "62 km/h", "8 Bft"; a precipitation has a tenth of a millimetre or a hundredth of an
// inch, "27.9 mm", "1.10 in"; a distance is whole, "80 km", "50 mi". No minus sign on a zero.
std::string wind_text(double kmh, WindUnit unit, int decimals = 0);
std::string precipitation_text(double mm, PrecipitationUnit unit);
std::string distance_text(double km, DistanceUnit unit);
// The figure alone: whole degrees, or `decimals` of them.
std::string temperature_figure(double celsius, TemperatureUnit unit, int decimals = 0);

}  // namespace nimbrel
