// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cap_reader.h"
#include "foundation/geo/country_atlas.h"
#include "foundation/json/json.h"
#include "foundation/warnings/official_warning.h"
#include "http_client.h"

namespace nimbrel {

// An area answer holds a few dozen ids; the sources of a country a few kilobytes.
inline constexpr std::size_t ALERT_SERVER_MAX_ANSWER_BYTES = std::size_t{256} << 10;
// How far the box asked around a place reaches on each side, in degrees (some 11 km).
inline constexpr double ALERT_BOX_REACH_DEG = 0.1;
// The most messages read for one place; a place offered more says so in the log.
inline constexpr std::size_t ALERT_MESSAGES_PER_PLACE = 50;
// How often the sources of a place's country are asked again.
inline constexpr std::chrono::hours SOURCES_ASKED_EVERY{24};

class AlertServerAnswerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A box of latitudes and longitudes as the server's area query takes it.
struct AlertBox {
    double min_lat, max_lat, min_lon, max_lon;
    bool operator==(const AlertBox&) const = default;
};

// The box around a place, clamped to the globe; a place whose box crosses the antimeridian asks
// for the two boxes either side of it.
std::vector<AlertBox> alert_boxes(GeoPoint place);
QueryParams area_query(const AlertBox& box);
// "{server}/alert/area", "{server}/alert/{id}", "{server}/sources/area_status",
// "{server}/config/server_status", the server's address taken without a closing slash.
std::string alert_server_path(const std::string& server, std::string_view path);

// The ids of an area answer, in its order, each once; an id that is no UUID is left out. An
// answer that is no array throws AlertServerAnswerError.
std::vector<std::string> alert_ids_from_answer(const Json& answer);
bool is_uuid(std::string_view text);

// One feed the server gathers for a country.
struct WarningSource {
    std::string name;
    bool official = false;
    std::string feed_status;  // "operating", or why not
};
// The sources of an area status answer; an answer without its list of results throws
// AlertServerAnswerError, and a source without a name is left out.
std::vector<WarningSource> warning_sources_from_answer(const Json& answer);
// The names of the sources whose feed is operating, in the answer's order, each once.
std::vector<std::string> operating_sources(const std::vector<WarningSource>& sources);

// What the server says of itself.
struct AlertServerStatus {
    std::string version;
    std::string operator_name;
    std::string privacy_notice;
    std::string terms_of_service;
    int congestion = 0;  // 0: not congested
};
AlertServerStatus server_status_from_answer(const Json& answer);

// The warnings that the messages held for a place give there, in the info of `language`: only
// messages of status Actual; a message that an Update or a Cancel among them names is replaced
// or ended, and a Cancel stands for nothing itself; a message whose areas miss the place is
// left out. Each warning carries the message's identifier as its id and `source` as its source.
std::vector<OfficialWarning> cap_warnings(const std::vector<const CapMessage*>& messages,
                                          std::string_view language, GeoPoint place,
                                          const std::string& source);

// What is remembered of one server between the fetches of any place: what it said of itself.
class AlertServerMemory {
  public:
    // Whether this thread is the first to ask for the server's status (then it asks).
    bool first_to_ask_status();
    void set_status(AlertServerStatus status);
    std::optional<AlertServerStatus> status() const;

  private:
    mutable std::mutex mutex_;
    bool asked_ = false;
    std::optional<AlertServerStatus> status_;
};

// What is remembered of one place between its warnings fetches: whether the weather service
// covers it (asked once), its country (looked up once), and for the alert server the sources
// of the country (asked once a day) and each message read (each id fetched once).
struct PlaceWarningsMemory {
    std::atomic<Coverage> coverage{Coverage::Unknown};

    // Only the fetch of the place reads and writes what follows, one at a time.
    std::mutex mutex;
    bool country_known = false;
    std::optional<Country> country;
    std::string server;  // the server the rest was heard from
    std::optional<TimePoint> sources_asked_at;
    std::vector<std::string> sources;
    // By id: the message, or none when it could not be read (it is not asked again).
    std::map<std::string, std::optional<CapMessage>> messages;
};

}  // namespace nimbrel
