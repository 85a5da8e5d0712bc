// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather_client.h"

#include <algorithm>

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"

namespace nimbrel {

namespace {

std::optional<double> reading(const JsonObject& current, std::string_view key) {
    const Json* value = current.find(key);
    if (value == nullptr || value->is_null()) return std::nullopt;
    return safe_float(value, std::nullopt);
}

}  // namespace

QueryParams weather_query(double lat, double lon) {
    return {{"latitude", plain_text(lat)},
            {"longitude", plain_text(lon)},
            {"current_weather", "true"},
            {"timezone", "UTC"}};
}

// Both lists grow in the same pass, so the nth latitude and the nth longitude belong to one place.
// weathers_from_answer pairs answers with places by that position, so it needs the same places in
// the same order.
QueryParams weather_query(const std::vector<SavedPlace>& places) {
    std::string lats, lons;
    for (const SavedPlace& p : places) {
        lats.append(lats.empty() ? "" : ",").append(plain_text(p.lat));
        lons.append(lons.empty() ? "" : ",").append(plain_text(p.lon));
    }
    return {
        {"latitude", lats}, {"longitude", lons}, {"current_weather", "true"}, {"timezone", "UTC"}};
}

std::vector<WeatherSnapshot> weathers_from_answer(Json answer,
                                                  const std::vector<SavedPlace>& places,
                                                  TimePoint fetched_at) {
    JsonArray answers;
    // A bare object counts only when one place was asked; a list of one gets through by the next
    // branch as well.
    if (places.size() == 1 && answer.is_object())
        answers.push_back(std::move(answer));
    else if (answer.is_array())
        answers = std::move(answer.as_array());
    else
        throw WeatherAnswerError("the answer is not a list");
    // Answers are matched to places by index alone, so the counts must agree before the loop: with
    // fewer answers, answers[i] would read past the end.
    if (answers.size() != places.size())
        throw WeatherAnswerError("the answer holds " + std::to_string(answers.size()) +
                                 " places, not " + std::to_string(places.size()));
    std::vector<WeatherSnapshot> readings;
    readings.reserve(places.size());
    // An error thrown for one place leaves the loop and discards the readings already made: the
    // caller gets all places or none.
    for (std::size_t i = 0; i < places.size(); ++i)
        readings.push_back(weather_from_answer(std::move(answers[i]), places[i].label,
                                               places[i].lat, places[i].lon, fetched_at));
    return readings;
}

// Numbers and strings are judged by the same kind of text, so 61 and "61" both give 61, while "-1"
// fails on its sign.
std::optional<std::int64_t> digits_only_whole(const Json* value) {
    if (value == nullptr) return std::nullopt;
    std::string text;
    if (value->is_whole() || value->is_double())
        text = plain_text(*value);
    else if (value->is_string())
        text = value->as_string();
    else
        return std::nullopt;
    if (!all_digits(text)) return std::nullopt;
    return parse_whole(text);
}

WeatherSnapshot weather_from_answer(Json answer, std::string location_label, double lat, double lon,
                                    TimePoint fetched_at) {
    // Stays empty when the answer has no "current_weather"; the readings are then absent, and a
    // snapshot is still returned.
    JsonObject current;
    if (const Json* member = answer.find("current_weather")) {
        if (!member->is_object()) throw WeatherAnswerError("'current_weather' is not an object");
        current = member->as_object();
    }

    WeatherSnapshot snap{fetched_at, std::move(location_label), lat, lon};
    snap.temperature_c = reading(current, "temperature");
    snap.windspeed_kmh = reading(current, "windspeed");
    snap.winddirection_deg = reading(current, "winddirection");
    snap.weathercode = digits_only_whole(current.find("weathercode"));
    snap.is_day = digits_only_whole(current.find("is_day"));
    if (const Json* time = current.find("time"); time != nullptr && !time->is_null())
        snap.time_iso = plain_text(*time);
    // The answer is moved from only now, after the readings are taken. raw holds an object, so any
    // other answer is wrapped: a list [1, 2] is kept as {"raw": [1, 2]}.
    if (answer.is_object()) {
        snap.raw = std::move(answer.as_object());
    } else {
        JsonObject wrapper;
        wrapper.set("raw", std::move(answer));
        snap.raw = std::move(wrapper);
    }
    return snap;
}

}  // namespace nimbrel
