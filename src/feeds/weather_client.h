// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <vector>

#include "foundation/json/json.h"
#include "foundation/places/places.h"
#include "foundation/records.h"
#include "http_client.h"

namespace nimbrel {

class WeatherAnswerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The four query parameters of a current-weather request, in order.
QueryParams weather_query(double lat, double lon);
// The same four for several places in one request: the coordinates as lists, in the places'
// order.
QueryParams weather_query(const std::vector<SavedPlace>& places);

// Turns a decoded answer into a snapshot. Throws WeatherAnswerError when "current_weather" is
// present but not an object.
WeatherSnapshot weather_from_answer(Json answer, std::string location_label, double lat, double lon,
                                    TimePoint fetched_at);

// The readings of one request for several places: the service answers a list, one answer per
// place in the order asked (an object alone when one place was asked). Throws
// WeatherAnswerError when the answer is not that, or holds another number of answers.
std::vector<WeatherSnapshot> weathers_from_answer(Json answer,
                                                  const std::vector<SavedPlace>& places,
                                                  TimePoint fetched_at);

// A weather code or day flag: the whole number spelled by the value's decimal text when that
// text is only the digits 0 to 9; absent otherwise (and beyond 64 bits).
std::optional<std::int64_t> digits_only_whole(const Json* value);

}  // namespace nimbrel
