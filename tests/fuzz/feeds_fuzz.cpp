// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions on whatever parses within the services' limits: they may fail, but only with
// their own errors, whose reasons stay short and, once logged, on one line; what the forecast
// yields is read as the window reads it, and the answer's shown text stays within its budget.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "feeds/fetcher.h"
#include "feeds/forecast_client.h"
#include "feeds/quake_client.h"
#include "feeds/weather_client.h"
#include "foundation/json/json.h"
#include "foundation/log/log_text.h"
#include "foundation/text/values.h"

namespace {

// A reason quotes at most a short piece of the answer; logged, it is one line.
void check_reason(const std::exception& e) {
    const std::string line = nimbrel::one_line_message(e.what());
    if (std::string_view(e.what()).size() > 400) std::abort();
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nimbrel;
    Json value;
    try {
        value = parse_json(std::string_view(reinterpret_cast<const char*>(data), size),
                           {SERVICE_JSON_MAX_DEPTH, QUAKES_MAX_ANSWER_VALUES});
    } catch (const JsonParseError&) {
        return 0;
    }
    if (pretty_json_within(value, 4096).size() > 4096 + 80) std::abort();
    try {
        quakes_from_feed(value);
    } catch (const QuakeFeedError& e) {
        check_reason(e);
    }
    try {
        const Forecast f = forecast_from_answer(value, 1.5, -2.5, TimePoint{});
        for (const ForecastHour& h : f.hours) {
            (void)outlook_line(f, h.time_utc);
            (void)wind_ahead(f, h.time_utc);
        }
        for (const ForecastDay& d : f.days) (void)day_summary(d);
    } catch (const ForecastAnswerError& e) {
        check_reason(e);
    }
    try {
        weather_from_answer(std::move(value), "label", 1.5, -2.5, TimePoint{});
    } catch (const WeatherAnswerError& e) {
        check_reason(e);
    }
    return 0;
}
