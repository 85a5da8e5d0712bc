// SPDX-License-Identifier: GPL-3.0-or-later
#include "local_services.h"

#include "fixtures.h"

namespace nimbrel::testing {

// Puts a fresh authority's certificate into a temporary bundle file and builds feed settings that
// trust it, so that certificate checks pass against a server whose identity came from localhost().
// endpoints() fills a complete set, and the point_ methods then redirect single services in it.
// The settings carry only the bundle's path, so this object must outlive the fetches made with
// them.
LocalServices::LocalServices(const std::string& ca_name) : ca_(ca_name), bundle_(dir_ / "ca.pem") {
    write_bytes(bundle_, ca_.cert_pem());
}

FeedEndpoints LocalServices::endpoints(const HttpsServer& server,
                                       std::chrono::milliseconds timeout) const {
    FeedEndpoints feeds;
    feeds.weather_url = server.url(WEATHER_PATH);
    feeds.quake_feeds_url = server.url(QUAKE_FEEDS_PATH);
    feeds.geocoding_url = server.url(GEOCODING_PATH);
    feeds.forecast_url = "https://127.0.0.1:1/v1/forecast";
    feeds.warnings_url = "https://127.0.0.1:1/nws";
    feeds.air_quality_url = "https://127.0.0.1:1/v1/air-quality";
    feeds.http = HttpOptions{timeout, bundle_.string()};
    return feeds;
}

void LocalServices::point_search(FeedEndpoints& feeds, const HttpsServer& server,
                                 std::chrono::milliseconds timeout) const {
    feeds.geocoding_url = server.url(GEOCODING_PATH);
    // The HTTP options are shared by all the feeds, so the new time-out and bundle apply to those
    // that stay elsewhere too.
    feeds.http = HttpOptions{timeout, bundle_.string()};
}

void LocalServices::point_forecast(FeedEndpoints& feeds, const HttpsServer& server) {
    feeds.forecast_url = server.url(FORECAST_PATH);
}

void LocalServices::point_warnings(FeedEndpoints& feeds, const HttpsServer& server) {
    feeds.warnings_url = server.url(WARNINGS_PATH);
    feeds.air_quality_url = server.url(AIR_QUALITY_PATH);
}

}  // namespace nimbrel::testing
