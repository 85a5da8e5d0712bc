// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions on whatever parses: they may fail, but only with their own errors; what the
// forecast yields is read as the window reads it.
#include <cstdint>
#include <string_view>

#include "feeds/forecast_client.h"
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
        const Forecast f = forecast_from_answer(value, 1.5, -2.5, TimePoint{});
        for (const ForecastHour& h : f.hours) {
            (void)outlook_line(f, h.time_utc);
            (void)wind_ahead(f, h.time_utc);
        }
        for (const ForecastDay& d : f.days) (void)day_summary(d);
    } catch (const ForecastAnswerError&) {
    }
    try {
        weather_from_answer(std::move(value), "label", 1.5, -2.5, TimePoint{});
    } catch (const WeatherAnswerError&) {
    }
    return 0;
}
