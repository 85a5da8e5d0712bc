// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace nimbrel {

// What a symbol of the weather shows; each WMO code belongs to one.
enum class WeatherSymbol {
    Clear,
    PartlyCloudy,
    Overcast,
    Fog,
    Drizzle,
    Rain,
    Snow,
    Thunder,
    Unknown
};

// The WMO weather code in words, as the forecast service documents its codes ("Clear sky",
// "Moderate rain", ...); "Unknown (code N)" for any other number.
std::string weather_words(std::int64_t code);
WeatherSymbol weather_symbol(std::int64_t code);

}  // namespace nimbrel
