// SPDX-License-Identifier: GPL-3.0-or-later
#include "air_quality_client.h"

#include "forecast_client.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "http_client.h"
#include "open_meteo.h"

namespace nimbrel {

namespace {

// Builds the air-quality request for a place and turns the JSON answer into an AirQuality. The
// names in these two lists go into the URL and are also the keys the reader looks up, so a
// variable added here needs a matching line there. The reader works from the outside in (header,
// current values, hourly lists) and throws at the first shape that doesn't fit, so a caller gets a
// whole result or none. The header must be read before the hours, because their times are
// converted with the offset it leaves in the result.
constexpr const char* CURRENT_VARIABLES =
    "us_aqi,european_aqi,pm2_5,pm10,ozone,nitrogen_dioxide,uv_index";
constexpr const char* HOURLY_VARIABLES = "uv_index,us_aqi";

// A value that is a number or null; anything else fails the answer.
std::optional<double> number_or_null(const Json& value, const std::string& where) {
    if (value.is_null()) return std::nullopt;
    // The type is checked before the value is read, so a number sent as text, such as "12", fails
    // the answer too.
    if (!value.is_number()) throw AirAnswerError("'" + where + "' is not a number");
    return safe_float(&value, std::nullopt);
}

// Returns a reference into `hourly`, valid only as long as that object lives. SIZE_MAX as the
// length means there is nothing to compare with yet, as for the list of times itself.
const JsonArray& hourly_list(const Json& hourly, const char* key, std::size_t length) {
    const Json* values = hourly.find(key);
    if (values == nullptr || !values->is_array())
        throw AirAnswerError(std::string("'hourly.") + key + "' is missing or not a list");
    if (length != SIZE_MAX && values->as_array().size() != length)
        throw AirAnswerError(std::string("'hourly.") + key + "' has " +
                             std::to_string(values->as_array().size()) + " values for " +
                             std::to_string(length) + " times");
    return values->as_array();
}

}  // namespace

std::string air_quality_url(const std::string& endpoint, double lat, double lon) {
    return place_request(endpoint, lat, lon) + "&current=" + CURRENT_VARIABLES +
           "&hourly=" + HOURLY_VARIABLES + "&timezone=auto&forecast_hours=48";
}

AirQuality air_quality_from_answer(const Json& answer, double lat, double lon,
                                   TimePoint fetched_at) {
    if (!answer.is_object()) throw AirAnswerError("the answer is not an object");
    AirQuality air;
    read_answer_header<AirAnswerError>(answer, lat, lon, fetched_at, air);

    const Json* current = answer.find("current");
    if (current == nullptr || !current->is_object())
        throw AirAnswerError("'current' is missing or not an object");
    const std::pair<const char*, std::optional<double> AirQuality::*> now_values[] = {
        {"us_aqi", &AirQuality::us_aqi},     {"european_aqi", &AirQuality::european_aqi},
        {"pm2_5", &AirQuality::pm2_5},       {"pm10", &AirQuality::pm10},
        {"ozone", &AirQuality::ozone},       {"nitrogen_dioxide", &AirQuality::nitrogen_dioxide},
        {"uv_index", &AirQuality::uv_index},
    };
    // A key missing from `current` leaves its field untouched, whereas a missing hourly list fails
    // the answer.
    for (const auto& [key, field] : now_values)
        if (const Json* value = current->find(key))
            air.*field = number_or_null(*value, std::string("current.") + key);

    const Json* hourly = answer.find("hourly");
    if (hourly == nullptr || !hourly->is_object())
        throw AirAnswerError("'hourly' is missing or not an object");
    // The times come first because their count is the length the other lists must have; that makes
    // indexing them with the same `i` below valid.
    const JsonArray& times = hourly_list(*hourly, "time", SIZE_MAX);
    const JsonArray& uv = hourly_list(*hourly, "uv_index", times.size());
    const JsonArray& aqi = hourly_list(*hourly, "us_aqi", times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        const auto local =
            times[i].is_string() ? parse_local_minute(times[i].as_string()) : std::nullopt;
        if (!local)
            throw AirAnswerError("'hourly.time' holds " + quoted_value(times[i]) + ", not a time");
        // Local time less the offset is UTC: 14:00 at an offset of two hours is stored as 12:00.
        air.hours.push_back(
            {std::chrono::time_point_cast<TimePoint::duration>(*local - air.utc_offset),
             number_or_null(uv[i], "hourly.uv_index"), number_or_null(aqi[i], "hourly.us_aqi")});
    }
    return air;
}

}  // namespace nimbrel
