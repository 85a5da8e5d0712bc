// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "alert_server_client.h"
#include "http_client.h"

namespace nimbrel {

// What a warnings fetch asks of the public alert server.
struct WarningsAsk {
    GeoPoint place{0, 0};
    // The server's address; empty: it is never asked.
    std::string alert_server;
    // The weather service's places are asked there too.
    bool both_sources = false;
    // The program's language, as a tag ("de-DE"): the messages are shown in it where they can be.
    std::string language = "en";
};

// What the server said for one place.
struct AlertServerHeard {
    // Covered when at least one source of the country is operating.
    Coverage coverage = Coverage::Unknown;
    std::vector<std::string> sources;
    std::vector<OfficialWarning> warnings;
};

// Asks the server for the place of `ask` in `country`: the country's sources once a day, the
// ids of the alerts about the place, and each message not yet held (the first
// ALERT_MESSAGES_PER_PLACE; one that cannot be read is skipped and not asked again). Throws
// HttpError or AlertServerAnswerError when the server cannot be heard; what was read before
// stays in `memory`. The server's status is asked by the first fetch of a run. Logs nothing.
AlertServerHeard hear_alert_server(const WarningsAsk& ask, const Country& country,
                                   PlaceWarningsMemory& memory, AlertServerMemory& server,
                                   const HttpOptions& http, TimePoint now);

// Whether the weather service warns at a place of this country: its own country and the
// territories it issues for.
bool weather_service_country(const std::string& code);

}  // namespace nimbrel
