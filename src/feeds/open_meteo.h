// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "feeds/http_client.h"
#include "foundation/json/json.h"
#include "foundation/text/number_text.h"
#include "foundation/weather/service_answer.h"

// What the weather service's forecast and air-quality answers share, and their requests.
namespace nimbrel {

// The endpoint asked about a place: its latitude and longitude, more to follow with "&".
inline std::string place_request(const std::string& endpoint, double lat, double lon) {
    return endpoint + (endpoint.find('?') == std::string::npos ? "?" : "&") +
           encode_query({{"latitude", plain_text(lat)}, {"longitude", plain_text(lon)}});
}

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
