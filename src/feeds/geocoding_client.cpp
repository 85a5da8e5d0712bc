// SPDX-License-Identifier: GPL-3.0-or-later
#include "geocoding_client.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/utf8.h"
#include "foundation/text/values.h"

namespace nimbrel {

namespace {

// Builds the place search query, reads the matches from the answer and makes the label for a
// chosen place. Reading is strict about what a place cannot do without: one match with no name or
// with bad coordinates fails the whole answer. It is lenient about the rest: a region or country
// that is missing or not a text becomes an empty string, which place_label then leaves out.
std::string text_of(const JsonObject& match, std::string_view key) {
    const Json* value = match.find(key);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

double coordinate(const JsonObject& match, std::string_view key, double limit) {
    const Json* value = match.find(key);
    if (value == nullptr || !value->is_number())
        throw GeocodingAnswerError("a match has no " + std::string(key));
    const double x = *safe_float(value, 0.0);
    // Written as a negation so that a NaN, for which every comparison is false, is refused too.
    // With a limit of 90, -90 passes and 90.5 throws.
    if (!(std::abs(x) <= limit))
        throw GeocodingAnswerError("a match has " + std::string(key) + " " + quoted_value(*value));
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
        // Optional: a population that is missing or not an integer leaves the field as it was.
        if (const Json* people = match.find("population"); people && people->is_int())
            place.population = people->as_int();
        places.push_back(std::move(place));
    }
    return places;
}

namespace {

// The longest place names on the map are under 60 characters.
constexpr std::size_t PLACE_NAME_MAX_CHARS = 100;

// Expects folded text, so capitals are not listed. Everything from 0x80 up counts as part of a
// word, so an accented or non-Latin letter does not end one.
bool is_word_character(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || c >= 0x80;
}

// Whether `part` stands in `whole` as whole words (folded texts).
bool holds_words(const std::u32string& whole, const std::u32string& part) {
    // find() reports an empty text at position 0, so without this an empty part could count as
    // held.
    if (part.empty()) return false;
    // Moves on by one after a hit inside a longer word: "ham" in "hamburg ham" fails at 0, where
    // 'b' follows, and holds at 8.
    for (std::size_t at = whole.find(part); at != std::u32string::npos;
         at = whole.find(part, at + 1)) {
        const std::size_t end = at + part.size();
        if ((at == 0 || !is_word_character(whole[at - 1])) &&
            (end == whole.size() || !is_word_character(whole[end])))
            return true;
    }
    return false;
}

// Looks both ways, since either text may be the longer: "land berlin" holds "berlin", and "new
// york city" holds "new york".
bool region_repeats_name(const Place& place) {
    const std::u32string name = folded_for_comparison(place.name);
    const std::u32string region = folded_for_comparison(place.region);
    return holds_words(name, region) || holds_words(region, name);
}

}  // namespace

std::string place_label(const Place& place, const std::vector<Place>& matches) {
    // Compares the exact texts, not folded ones. The place itself may be in the list: its region
    // equals its own, so it does not count.
    const auto same_name_elsewhere = [&place](const Place& other) {
        return other.name == place.name && other.country == place.country &&
               other.region != place.region;
    };
    // The service's names, each cut where no real one goes (a label is logged and stored).
    std::string label = cut_text(place.name, PLACE_NAME_MAX_CHARS);
    // The matches matter only for a region that repeats the name; with none given, such a region
    // is left out.
    if (!place.region.empty() && (!region_repeats_name(place) ||
                                  std::any_of(matches.begin(), matches.end(), same_name_elsewhere)))
        label += ", " + cut_text(place.region, PLACE_NAME_MAX_CHARS);
    if (!place.country.empty()) label += ", " + cut_text(place.country, PLACE_NAME_MAX_CHARS);
    return label;
}

}  // namespace nimbrel
