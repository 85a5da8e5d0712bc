// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "foundation/json/json.h"
#include "foundation/weather/service_answer.h"

namespace nimbrel {

// What an answer says of itself, from its top level: the place's clocks as `utc_offset_seconds`
// and `timezone_abbreviation`, beside when and for which place it was asked. An offset that is
// no number of seconds within a day of UTC (no clock on Earth is further) fails as `Error`.
template <typename Error>
void read_answer_header(const Json& answer, double lat, double lon, TimePoint fetched_at,
                        ServiceAnswer& out) {
    out.fetched_at_utc = fetched_at;
    out.lat = lat;
    out.lon = lon;
    if (const Json* offset = answer.find("utc_offset_seconds"); offset && !offset->is_null()) {
        if (!offset->is_int() || offset->as_int() < -86400 || offset->as_int() > 86400)
            throw Error("'utc_offset_seconds' is not a number of seconds");
        out.utc_offset = std::chrono::seconds(offset->as_int());
    }
    if (const Json* name = answer.find("timezone_abbreviation"); name && name->is_string())
        out.timezone_abbreviation = name->as_string();
}

}  // namespace nimbrel
