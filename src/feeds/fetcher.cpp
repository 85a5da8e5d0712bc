// SPDX-License-Identifier: GPL-3.0-or-later
#include "fetcher.h"

#include "forecast_client.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "geocoding_client.h"
#include "quake_client.h"
#include "weather_client.h"

namespace nimbrel {

namespace {

Json fetch_json(const std::string& url, const QueryParams& params, HttpOptions options,
                std::size_t max_bytes, std::size_t max_values = SMALL_ANSWER_MAX_VALUES) {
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
        Json answer = fetch_json(endpoints_.weather_url, weather_query(lat, lon), endpoints_.http,
                                 WEATHER_MAX_ANSWER_BYTES);
        message.payload =
            weather_from_answer(std::move(answer), location_label, lat, lon, utc_now());
    } catch (const std::exception& e) {
        message.payload = std::string("Weather fetch failed: ") + e.what();
    }
    out_q->put(std::move(message));
}

void Fetcher::fetch_quakes(QuakeFeed feed) const {
    const std::string name = quake_feed_name(feed);
    log("FETCH quakes feed=" + name);
    ResultMessage message;
    message.feed = name;
    try {
        message.payload = quakes_from_feed(
            fetch_json(endpoints_.quake_feeds_url + name + ".geojson", {}, endpoints_.http,
                       QUAKES_MAX_ANSWER_BYTES, QUAKES_MAX_ANSWER_VALUES));
    } catch (const std::exception& e) {
        message.payload = std::string("Quakes fetch failed: ") + e.what();
    }
    out_q->put(std::move(message));
}

void Fetcher::search_places(std::uint64_t search, const std::string& name) const {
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

void Fetcher::fetch_forecast(double lat, double lon) const {
    ForecastResult result{lat, lon, std::nullopt, {}};
    try {
        result.forecast =
            forecast_from_answer(fetch_json(forecast_url(endpoints_.forecast_url, lat, lon), {},
                                            endpoints_.http, FORECAST_MAX_ANSWER_BYTES),
                                 lat, lon, utc_now());
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    out_q->put({std::move(result)});
}

}  // namespace nimbrel
