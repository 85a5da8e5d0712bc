// SPDX-License-Identifier: GPL-3.0-or-later
#include "fetcher.h"

#include <algorithm>

#include "air_quality_client.h"
#include "forecast_client.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "geocoding_client.h"
#include "quake_client.h"
#include "warnings_client.h"
#include "weather_client.h"

namespace nimbrel {

namespace {

// Turns each feed request into one message on the result queue, holding either the decoded data or
// the text of what went wrong. A fetch builds its result, downloads and parses through fetch_json
// within byte, depth and value limits, and hands the Json to that feed's decoder. A std::exception
// from those steps is caught and written into the message, so the reader of the queue learns of a
// failure the same way as of an answer. Warnings go further: they may ask two sources, and they
// keep what they learn of a place in a memory shared between fetches.
Json fetch_json(const std::string& url, const QueryParams& params, HttpOptions options,
                std::size_t max_bytes, std::size_t max_values = SMALL_ANSWER_MAX_VALUES) {
    // `options` is a copy, so this limit holds for one request and leaves the shared endpoint
    // options as they were.
    options.max_body_bytes = max_bytes;
    return parse_json(http_get(url, params, options), {SERVICE_JSON_MAX_DEPTH, max_values});
}

}  // namespace

Fetcher::Fetcher(std::shared_ptr<ResultQueue> out_q, LogFn log_fn, FeedEndpoints endpoints)
    : out_q(std::move(out_q)), log(std::move(log_fn)), endpoints_(std::move(endpoints)) {}

void Fetcher::fetch_weather(double lat, double lon, const std::string& location_label) const {
    log("FETCH weather lat=" + fixed(lat, 4) + " lon=" + fixed(lon, 4) + " label='" +
        location_label + "'");
    ResultMessage message;
    try {
        // Fetched in a statement of its own, so that utc_now() below is read once the download and
        // the parsing are over.
        Json answer = fetch_json(endpoints_.weather_url, weather_query(lat, lon), endpoints_.http,
                                 WEATHER_MAX_ANSWER_BYTES);
        message.payload =
            weather_from_answer(std::move(answer), location_label, lat, lon, utc_now());
    } catch (const std::exception& e) {
        message.payload = std::string("Weather fetch failed: ") + e.what();
    }
    // Outside the try: success and failure both end here, which is what keeps it to one message
    // per fetch.
    out_q->put(std::move(message));
}

void Fetcher::fetch_places_weather(std::vector<SavedPlace> places) const {
    // The places move into the result first. The query and the decoder then read the same list in
    // the same order, and a failed result still says which places it was for.
    PlacesWeatherResult result{std::move(places), {}, {}};
    try {
        result.readings =
            weathers_from_answer(fetch_json(endpoints_.weather_url, weather_query(result.places),
                                            endpoints_.http, WEATHER_MAX_ANSWER_BYTES),
                                 result.places, utc_now());
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    out_q->put({std::move(result)});
}

void Fetcher::fetch_quakes(QuakeFeed feed, std::optional<GeoPoint> survey_at,
                           const std::vector<GeoPoint>& others) const {
    // One name serves the log, the address and the message's feed, so the receiver can match the
    // answer to the feed it asked for.
    const std::string name = quake_feed_name(feed);
    log("FETCH quakes feed=" + name);
    ResultMessage message;
    message.feed = name;
    try {
        std::vector<QuakeEvent> events = quakes_from_feed(
            fetch_json(endpoints_.quake_feeds_url + name + ".geojson", {}, endpoints_.http,
                       QUAKES_MAX_ANSWER_BYTES, QUAKES_MAX_ANSWER_VALUES));
        // The surveys must be taken before the events are moved into the payload; after that move
        // `events` can no longer be counted on to hold them.
        if (survey_at) message.survey = PlaceSurvey{*survey_at, survey_quakes(events, *survey_at)};
        for (const GeoPoint& place : others)
            message.other_surveys.push_back({place, survey_quakes(events, place)});
        message.payload = std::move(events);
    } catch (const std::exception& e) {
        message.payload = std::string("Quakes fetch failed: ") + e.what();
    }
    out_q->put(std::move(message));
}

void Fetcher::search_places(std::uint64_t search, const std::string& name) const {
    // The search number goes back with a failure too, so a late answer can be told from that of a
    // newer search.
    PlaceSearchResult result{search, {}, {}};
    try {
        result.places =
            places_from_answer(fetch_json(endpoints_.geocoding_url, geocoding_query(name),
                                          endpoints_.http, GEOCODING_MAX_ANSWER_BYTES));
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    out_q->put({std::move(result)});
}

void Fetcher::fetch_forecast(double lat, double lon, const std::string& tag) const {
    // The forecast starts absent and stays so when the fetch throws; the coordinates and the error
    // still go out.
    ForecastResult result{lat, lon, std::nullopt, {}};
    try {
        result.forecast =
            forecast_from_answer(fetch_json(forecast_url(endpoints_.forecast_url, lat, lon), {},
                                            endpoints_.http, FORECAST_MAX_ANSWER_BYTES),
                                 lat, lon, utc_now());
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    out_q->put({std::move(result), tag});
}

namespace {

// Whether the weather service's list already holds the message: it names a message by the
// address of its page, which ends in the CAP identifier.
bool heard_from_service(const std::vector<OfficialWarning>& service, const std::string& id) {
    // The size test comes first so that the index of the slash cannot wrap below zero. With id
    // "abc", "x/abc" matches, since index 5 - 3 - 1 = 1 is the slash; "x/zabc" does not, since
    // index 2 is 'z'.
    return std::ranges::any_of(service, [&id](const OfficialWarning& w) {
        return w.id == id || (w.id.size() > id.size() && w.id.ends_with(id) &&
                              w.id[w.id.size() - id.size() - 1] == '/');
    });
}

}  // namespace

void Fetcher::ask_weather_service(WarningsResult& result, PlaceWarningsMemory& memory) const {
    // A copy, because the request headers belong to this service alone. Both requests below send
    // them, while fetch_json puts its own byte limit in place of the one for the points request.
    HttpOptions http = endpoints_.http;
    http.headers = warnings_request_headers();
    if (result.coverage == Coverage::Unknown) {
        http.max_body_bytes = POINTS_MAX_ANSWER_BYTES;
        try {
            // An answer at all says the point is covered; what it holds is not needed.
            http_get(points_url(endpoints_.warnings_url, result.lat, result.lon), {}, http);
            result.coverage = Coverage::Covered;
        } catch (const HttpError& e) {
            // The service's own word for a point outside its area.
            if (e.status() != 404) throw;
            // Only a 404 settles the question as not covered. Any other failure leaves the
            // coverage Unknown in the memory, so that the next fetch asks again.
            result.coverage = Coverage::NotCovered;
        }
        // Kept before the warnings are asked for, so that a failure there does not cost the
        // coverage just learned.
        memory.coverage.store(result.coverage);
    }
    if (result.coverage == Coverage::Covered)
        result.warnings = warnings_from_answer(
            fetch_json(warnings_url(endpoints_.warnings_url, result.lat, result.lon), {}, http,
                       WARNINGS_MAX_ANSWER_BYTES));
}

void Fetcher::fetch_warnings(const WarningsAsk& ask, PlaceWarningsMemory& memory,
                             const std::string& tag) const {
    const double lat = ask.place.lat, lon = ask.place.lon;
    WarningsResult result{lat, lon, memory.coverage.load(), std::nullopt, {}, utc_now()};
    // Held to the end of the method, requests included: fetches sharing this memory run one after
    // another, and the country fields below have no other guard here.
    std::lock_guard lock(memory.mutex);
    // The flag is separate from the country because a lookup may find none; that result is kept as
    // well and not looked up again.
    if (!memory.country_known) {
        if (endpoints_.countries) memory.country = endpoints_.countries->country_at(ask.place);
        memory.country_known = true;
    }
    // At sea, a place keeps the weather service: its marine zones are the only ones asked.
    const bool server = !ask.alert_server.empty() && memory.country.has_value();
    // `server` is tested first, since it is what guarantees that there is a country to read.
    const bool abroad = server && !weather_service_country(memory.country->code);
    try {
        if (!abroad) ask_weather_service(result, memory);
        // Abroad the alert server is the only source. At home it adds to the service's list, so
        // that list must exist: a place the service does not cover has none. The list grows as
        // alerts are added, so one that the server gives twice under the same identifier goes in
        // once.
        if (abroad || (server && ask.both_sources && result.warnings)) {
            AlertServerHeard heard =
                hear_alert_server(ask, *memory.country, memory, *endpoints_.alert_server,
                                  endpoints_.http, result.fetched_at);
            if (abroad) {
                result.coverage = heard.coverage;
                memory.coverage.store(heard.coverage);
                result.sources = std::move(heard.sources);
                if (heard.coverage == Coverage::NotCovered)
                    result.uncovered_country = memory.country->name;
                else
                    result.warnings = std::move(heard.warnings);
            } else {
                // A warning both give is the weather service's, which tells more of it.
                for (OfficialWarning& w : heard.warnings)
                    if (!heard_from_service(*result.warnings, w.id))
                        result.warnings->push_back(std::move(w));
            }
        }
    } catch (const std::exception& e) {
        // What was found before the throw stays in the result: if the alert server fails at home,
        // the service's warnings go out beside the error.
        result.error = e.what();
    }
    out_q->put({std::move(result), tag});
}

void Fetcher::fetch_air(double lat, double lon, const std::string& tag) const {
    AirResult result{lat, lon, std::nullopt, {}};
    try {
        result.air = air_quality_from_answer(
            fetch_json(air_quality_url(endpoints_.air_quality_url, lat, lon), {}, endpoints_.http,
                       AIR_MAX_ANSWER_BYTES),
            lat, lon, utc_now());
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    out_q->put({std::move(result), tag});
}

}  // namespace nimbrel
