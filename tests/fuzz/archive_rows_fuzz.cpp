// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes in a row of the archive's newest answers (a file edited or damaged outside the
// program) give a record or none, never an exception or a crash; a record read is shown as the
// start shows it, and written back it reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/archive/record_json.h"
#include "foundation/text/values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nimbrel;
    Json json;
    try {
        json = parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const JsonParseError&) {
        return 0;
    }
    const TimePoint now(std::chrono::seconds(1798000000));
    if (const auto r = reading_from_json(json)) {
        (void)as_of_text(r->fetched_at_utc);
        if (!reading_from_json(reading_json(*r))) std::abort();
    }
    if (const auto fc = forecast_from_json(json)) {
        (void)outlook_line(*fc, now);
        for (const ForecastDay& d : fc->days) (void)day_summary(d);
        (void)wind_ahead(*fc, now);
        if (!forecast_from_json(forecast_json(*fc))) std::abort();
    }
    if (const auto air = air_from_json(json)) {
        (void)air_line(*air, now);
        (void)air_ahead_text(*air, now);
        if (!air_from_json(air_json(*air))) std::abort();
    }
    if (const auto w = warnings_from_json(json)) {
        if (w->warnings)
            for (const OfficialWarning& one : warnings_in_force(*w->warnings, now)) {
                (void)warning_plain_text(one);
                (void)warning_until_text(one);
            }
        if (!warnings_from_json(warnings_json(*w))) std::abort();
    }
    return 0;
}
