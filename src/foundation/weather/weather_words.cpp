// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/weather/weather_words.h"

#include <algorithm>
#include <array>

namespace nimbrel {

namespace {

// Turns a numeric weather code into its description or its symbol. Both public functions look the
// code up through find_code in one constant table, so they agree on which codes are known. A code
// outside the table comes back as a null entry, and each function then supplies its own fallback.
// Nothing here changes after compile time, so calls need no order.
struct CodeEntry {
    std::int64_t code;
    const char* words;
    WeatherSymbol symbol;
};

// The WMO codes the service sends, with its own descriptions.
constexpr std::array<CodeEntry, 28> CODES = {{
    {0, "Clear sky", WeatherSymbol::Clear},
    {1, "Mainly clear", WeatherSymbol::Clear},
    {2, "Partly cloudy", WeatherSymbol::PartlyCloudy},
    {3, "Overcast", WeatherSymbol::Overcast},
    {45, "Fog", WeatherSymbol::Fog},
    {48, "Depositing rime fog", WeatherSymbol::Fog},
    {51, "Light drizzle", WeatherSymbol::Drizzle},
    {53, "Moderate drizzle", WeatherSymbol::Drizzle},
    {55, "Dense drizzle", WeatherSymbol::Drizzle},
    {56, "Light freezing drizzle", WeatherSymbol::Drizzle},
    {57, "Dense freezing drizzle", WeatherSymbol::Drizzle},
    {61, "Slight rain", WeatherSymbol::Rain},
    {63, "Moderate rain", WeatherSymbol::Rain},
    {65, "Heavy rain", WeatherSymbol::Rain},
    {66, "Light freezing rain", WeatherSymbol::Rain},
    {67, "Heavy freezing rain", WeatherSymbol::Rain},
    {71, "Slight snow fall", WeatherSymbol::Snow},
    {73, "Moderate snow fall", WeatherSymbol::Snow},
    {75, "Heavy snow fall", WeatherSymbol::Snow},
    {77, "Snow grains", WeatherSymbol::Snow},
    {80, "Slight rain showers", WeatherSymbol::Rain},
    {81, "Moderate rain showers", WeatherSymbol::Rain},
    {82, "Violent rain showers", WeatherSymbol::Rain},
    {85, "Slight snow showers", WeatherSymbol::Snow},
    {86, "Heavy snow showers", WeatherSymbol::Snow},
    {95, "Thunderstorm", WeatherSymbol::Thunder},
    {96, "Thunderstorm with slight hail", WeatherSymbol::Thunder},
    {99, "Thunderstorm with heavy hail", WeatherSymbol::Thunder},
}};

// Compares for exact equality, so the table needs no sorted order and gaps are not rounded to a
// neighbour: 50 gives null although 48 and 51 are listed. The pointer leads into the constant
// table and stays valid for the whole run.
const CodeEntry* find_code(std::int64_t code) {
    const auto* it = std::find_if(CODES.begin(), CODES.end(),
                                  [code](const CodeEntry& e) { return e.code == code; });
    return it == CODES.end() ? nullptr : it;
}

}  // namespace

std::string weather_words(std::int64_t code) {
    // 61 gives "Slight rain"; 4 has no entry and falls through to "Unknown (code 4)".
    if (const CodeEntry* entry = find_code(code)) return entry->words;
    return "Unknown (code " + std::to_string(code) + ")";
}

WeatherSymbol weather_symbol(std::int64_t code) {
    const CodeEntry* entry = find_code(code);
    return entry ? entry->symbol : WeatherSymbol::Unknown;
}

}  // namespace nimbrel
