// SPDX-License-Identifier: GPL-3.0-or-later
// Both conversions on whatever parses: they may fail, but only with their own errors.
#include <cstdint>
#include <string_view>

#include "feeds/quake_client.h"
#include "feeds/weather_client.h"
#include "foundation/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nimbrel;
    Json value;
    try {
        value = parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const JsonParseError&) {
        return 0;
    }
    try {
        quakes_from_feed(value);
    } catch (const QuakeFeedError&) {
    }
    try {
        weather_from_answer(std::move(value), "label", 1.5, -2.5, TimePoint{});
    } catch (const WeatherAnswerError&) {
    }
    return 0;
}
