// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/json/json.h"
#include "foundation/records.h"
#include "http_client.h"

namespace nimbrel {

class GeocodingAnswerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The matches asked for: the service's best ten, in English.
inline constexpr int PLACE_SEARCH_COUNT = 10;
// A list of ten places is a few kilobytes.
inline constexpr std::size_t GEOCODING_MAX_ANSWER_BYTES = std::size_t{1} << 20;

// The query of a search by name, in order: name, count, language, format.
QueryParams geocoding_query(const std::string& name);

// The matches of a decoded answer, best first. An answer without "results" has none (the
// service leaves the key out when nothing matches). Throws GeocodingAnswerError for an answer
// of another shape: not an object, "results" not a list, or a match without a text name or
// without coordinates on the globe.
std::vector<Place> places_from_answer(const Json& answer);

// The label a chosen place is watched under: "{name}, {region}, {country}", the country left
// out when the service gives none, and the region when it gives none or when it only repeats
// the name: compared without case and accents, one holds the other as whole words ("Berlin" in
// "Land Berlin", a city state). The region stays where it tells this place apart from another
// of the `matches` with the same name and country (Kansas City in Kansas and in Missouri).
std::string place_label(const Place& place, const std::vector<Place>& matches = {});

}  // namespace nimbrel
