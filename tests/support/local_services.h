// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "feeds/fetcher.h"
#include "https_server.h"
#include "temp_dir.h"
#include "test_ca.h"

namespace nimbrel::testing {

// The services' paths on a local server, as the real services name them.
inline constexpr const char* WEATHER_PATH = "/v1/forecast";
// The earthquake feeds' folder, and the day's feed in it.
inline constexpr const char* QUAKE_FEEDS_PATH = "/feed/";
inline constexpr const char* QUAKES_PATH = "/feed/all_day.geojson";
inline constexpr const char* GEOCODING_PATH = "/v1/search";
// The forecast asks the weather's endpoint too; tests serve it apart.
inline constexpr const char* FORECAST_PATH = "/forecast";
// The warning service's root, and the air's endpoint.
inline constexpr const char* WARNINGS_PATH = "/nws";
inline constexpr const char* AIR_QUALITY_PATH = "/v1/air-quality";

// A certificate authority made for the test and a bundle file that trusts it: what a test needs
// to point the program at a local HTTPS server with certificate checks on. Each test makes its
// own server from `localhost()`.
class LocalServices {
  public:
    explicit LocalServices(const std::string& ca_name);

    // A server identity for "localhost" signed by the authority.
    TlsIdentity localhost() const { return ca_.issue("localhost"); }
    const std::filesystem::path& bundle() const { return bundle_; }
    // The three services at their paths on the server, trusting the authority, with the time-out;
    // the forecast, the warnings and the air stay off the server (a closed port) unless pointed
    // there too.
    FeedEndpoints endpoints(const HttpsServer& server, std::chrono::milliseconds timeout) const;
    static void point_forecast(FeedEndpoints& feeds, const HttpsServer& server);
    // The warnings and the air on the server too.
    static void point_warnings(FeedEndpoints& feeds, const HttpsServer& server);
    // Only the place search on the server; the feeds stay where they were.
    void point_search(FeedEndpoints& feeds, const HttpsServer& server,
                      std::chrono::milliseconds timeout) const;

  private:
    TestCa ca_;
    TempDir dir_;
    std::filesystem::path bundle_;
};

}  // namespace nimbrel::testing
