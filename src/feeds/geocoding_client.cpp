// SPDX-License-Identifier: GPL-3.0-or-later
#include "geocoding_client.h"

#include <cmath>

#include "foundation/values.h"

namespace nimbrel {

namespace {

std::string text_of(const JsonObject& match, std::string_view key) {
    const Json* value = match.find(key);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

double coordinate(const JsonObject& match, std::string_view key, double limit) {
    const Json* value = match.find(key);
    if (value == nullptr || !value->is_number())
        throw GeocodingAnswerError("a match has no " + std::string(key));
    const double x = *safe_float(value, 0.0);
    if (!(std::abs(x) <= limit))
        throw GeocodingAnswerError("a match has " + std::string(key) + " " + plain_text(*value));
    return x;
}

}  // namespace

QueryParams geocoding_query(const std::string& name) {
    return {{"name", name},
            {"count", std::to_string(PLACE_SEARCH_COUNT)},
            {"language", "en"},
            {"format", "json"}};
}

std::vector<Place> places_from_answer(const Json& answer) {
    if (!answer.is_object()) throw GeocodingAnswerError("the answer is not an object");
    const Json* results = answer.find("results");
    if (results == nullptr || results->is_null()) return {};
    if (!results->is_array()) throw GeocodingAnswerError("'results' is not a list");
    std::vector<Place> places;
    for (const Json& entry : results->as_array()) {
        if (!entry.is_object()) throw GeocodingAnswerError("a match is not an object");
        const JsonObject& match = entry.as_object();
        const Json* name = match.find("name");
        if (name == nullptr || !name->is_string() || name->as_string().empty())
            throw GeocodingAnswerError("a match has no name");
        Place place{name->as_string(), text_of(match, "admin1"), text_of(match, "country"),
                    coordinate(match, "latitude", 90), coordinate(match, "longitude", 180)};
        if (const Json* people = match.find("population"); people && people->is_int())
            place.population = people->as_int();
        places.push_back(std::move(place));
    }
    return places;
}

std::string place_label(const Place& place) {
    std::string label = place.name;
    if (!place.region.empty() && place.region != place.name) label += ", " + place.region;
    if (!place.country.empty()) label += ", " + place.country;
    return label;
}

}  // namespace nimbrel
