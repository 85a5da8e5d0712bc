// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "alert_server_fetch.h"
#include "endpoints.h"
#include "foundation/quakes/quake_feed.h"
#include "http_client.h"
#include "result_queue.h"

namespace nimbrel {

// The largest answers taken: a current-weather answer is under a kilobyte, and the largest of
// the agency's feeds (all events of the past 30 days) about 10 MB. The weather answer is shown
// on the UI thread, so it is kept small.
inline constexpr std::size_t WEATHER_MAX_ANSWER_BYTES = std::size_t{1} << 20;
inline constexpr std::size_t QUAKES_MAX_ANSWER_BYTES = std::size_t{32} << 20;

// How deep the services' answers may nest: their real answers go five levels down (a quake's
// coordinates), so this is far beyond any of them. The configuration file keeps the reader's own
// limit.
inline constexpr int SERVICE_JSON_MAX_DEPTH = 64;
// The values an answer may hold. The month feed has about 35 values an event, some 330,000 in
// all; this leaves room for six times that, and bounds the memory a text of tiny values (a
// list of zeros) would take once read to some 100 MB.
inline constexpr std::size_t QUAKES_MAX_ANSWER_VALUES = 2'000'000;
// Every other answer (the weather, a forecast, a place search) holds a few thousand.
inline constexpr std::size_t SMALL_ANSWER_MAX_VALUES = 200'000;

// Where the fetches go; tests point them at a local server.
struct FeedEndpoints {
    std::string weather_url = OPEN_METEO_URL;
    std::string quake_feeds_url = USGS_QUAKE_FEEDS_URL;
    HttpOptions http;
    std::string geocoding_url = OPEN_METEO_GEOCODING_URL;
    // The hours and days ahead: the same service as the current weather, asked apart.
    std::string forecast_url = OPEN_METEO_URL;
    std::string warnings_url = NWS_API_URL;
    std::string air_quality_url = OPEN_METEO_AIR_QUALITY_URL;
    // The land of each country, to tell which places lie outside the weather service's; none:
    // every place is asked of the weather service alone.
    std::shared_ptr<const LazyCountryAtlas> countries{};
    // What the public alert server said of itself, for the credits.
    std::shared_ptr<AlertServerMemory> alert_server = std::make_shared<AlertServerMemory>();
};

// The tag of what a place beside the watched one asked for.
inline constexpr const char* OTHER_PLACE_TAG = "other place";

// Performs fetches and posts exactly one result message per fetch. Immutable after
// construction, so any number of workers may share one instance.
class Fetcher {
  public:
    using LogFn = std::function<void(const std::string&)>;

    Fetcher(std::shared_ptr<ResultQueue> out_q, LogFn log_fn, FeedEndpoints endpoints = {});

    void fetch_weather(double lat, double lon, const std::string& location_label) const;
    // The result names the feed, so that the answer to a feed no longer chosen can be dropped,
    // and carries its survey for `survey_at` when given.
    void fetch_quakes(QuakeFeed feed = DEFAULT_QUAKE_FEED,
                      std::optional<GeoPoint> survey_at = std::nullopt,
                      const std::vector<GeoPoint>& others = {}) const;
    // Asks for places by name; posts a PlaceSearchResult and logs nothing.
    void search_places(std::uint64_t search, const std::string& name) const;
    // Asks for the hours and days ahead at the place; posts a ForecastResult and logs nothing.
    // `tag` goes with the result as its `feed`: what a place beside the watched one asked for
    // says so, so that it does not count for the watched place's schedule.
    void fetch_forecast(double lat, double lon, const std::string& tag = {}) const;
    // Asks for the official warnings in force at the place; posts a WarningsResult. Whether the
    // weather service covers the place is asked first while `memory` does not yet know, and kept
    // there: once per place. A place in another country is asked of the public alert server
    // instead, and a place of the weather service's there too when `ask` says both. Logs
    // nothing.
    void fetch_warnings(const WarningsAsk& ask, PlaceWarningsMemory& memory,
                        const std::string& tag = {}) const;
    // Asks for the air and the sun at the place; posts an AirResult and logs nothing.
    void fetch_air(double lat, double lon, const std::string& tag = {}) const;
    // Asks for the current weather of the places beside the watched one, all in one request;
    // posts a PlacesWeatherResult and logs nothing.
    void fetch_places_weather(std::vector<SavedPlace> places) const;

    const std::shared_ptr<ResultQueue> out_q;
    const LogFn log;

  private:
    // The weather service's part of a warnings fetch: whether it covers the place (once), then
    // its warnings there. Throws when it cannot be heard.
    void ask_weather_service(WarningsResult& result, PlaceWarningsMemory& memory) const;

    const FeedEndpoints endpoints_;
};

}  // namespace nimbrel
