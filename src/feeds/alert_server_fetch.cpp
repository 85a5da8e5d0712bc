// SPDX-License-Identifier: GPL-3.0-or-later
#include "alert_server_fetch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <set>

#include "fetcher.h"

namespace nimbrel {

namespace {

Json get_json(const std::string& url, const QueryParams& params, HttpOptions http) {
    http.max_body_bytes = ALERT_SERVER_MAX_ANSWER_BYTES;
    return parse_json(http_get(url, params, http),
                      {SERVICE_JSON_MAX_DEPTH, SMALL_ANSWER_MAX_VALUES});
}

std::string host_of(const std::string& server) {
    std::string host = server.substr(std::min(server.size(), server.find("://") + 3));
    if (const std::size_t slash = host.find('/'); slash != std::string::npos) host.resize(slash);
    return host;
}

void ask_status(const std::string& server, AlertServerMemory& memory, const HttpOptions& http) {
    if (!memory.first_to_ask_status()) return;
    try {
        memory.set_status(server_status_from_answer(
            get_json(alert_server_path(server, "/config/server_status"), {}, http)));
    } catch (const std::exception&) {
        // Only the credits need it: the warnings go on without, and the credits name the
        // server alone.
    }
}

// The ids of the alerts about the place, from one box or the two either side of the
// antimeridian.
std::vector<std::string> ids_about(const std::string& server, GeoPoint place,
                                   const HttpOptions& http) {
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const AlertBox& box : alert_boxes(place))
        for (std::string& id : alert_ids_from_answer(
                 get_json(alert_server_path(server, "/alert/area"), area_query(box), http)))
            if (seen.insert(id).second) ids.push_back(std::move(id));
    return ids;
}

// The message of an id, or none when it is no message of the server's to read (it is not
// asked again, and says nothing: the log tells of what the user asked for alone).
std::optional<CapMessage> read_message(const std::string& server, const std::string& id,
                                       HttpOptions http) {
    http.max_body_bytes = CAP_MAX_BYTES;
    http.same_origin_redirects = true;
    std::string bytes;
    try {
        bytes = http_get(alert_server_path(server, "/alert/" + id), {}, http);
    } catch (const HttpError& e) {
        // No answer at all is the server's failure, told as such; an answer about this message
        // (gone, refused, sent elsewhere, too large) is this message's.
        const bool its_own = e.status() != 0 || dynamic_cast<const HttpRedirectRefused*>(&e) ||
                             dynamic_cast<const HttpAnswerTooLarge*>(&e);
        if (!its_own) throw;
        return std::nullopt;
    }
    std::string why;
    return read_cap(bytes, why);
}

}  // namespace

bool weather_service_country(const std::string& code) {
    // The United States and the territories whose warnings its offices issue.
    static constexpr std::array<std::string_view, 7> CODES = {"us", "pr", "vi", "gu",
                                                              "as", "mp", "um"};
    return std::ranges::find(CODES, code) != CODES.end();
}

AlertServerHeard hear_alert_server(const WarningsAsk& ask, const Country& country,
                                   PlaceWarningsMemory& memory, AlertServerMemory& server,
                                   const HttpOptions& http, TimePoint now) {
    const std::string& address = ask.alert_server;
    if (memory.server != address) {
        // Another server's messages and sources say nothing of this one's.
        memory.server = address;
        memory.sources_asked_at.reset();
        memory.sources.clear();
        memory.messages.clear();
    }
    ask_status(address, server, http);
    if (!memory.sources_asked_at || now - *memory.sources_asked_at >= SOURCES_ASKED_EVERY) {
        memory.sources = operating_sources(
            warning_sources_from_answer(get_json(alert_server_path(address, "/sources/area_status"),
                                                 {{"country_codes", country.code}}, http)));
        memory.sources_asked_at = now;
    }
    AlertServerHeard heard;
    heard.sources = memory.sources;
    heard.coverage = memory.sources.empty() ? Coverage::NotCovered : Coverage::Covered;
    // With no source operating there, nothing is asked about the place until the sources are
    // asked again.
    if (memory.sources.empty()) return heard;

    std::vector<std::string> ids = ids_about(address, ask.place, http);
    if (ids.size() > ALERT_MESSAGES_PER_PLACE) ids.resize(ALERT_MESSAGES_PER_PLACE);
    // One message at a time, and none begun once the fetch has taken as long as one request
    // may: those wait for the next fetch.
    const auto began = std::chrono::steady_clock::now();
    for (const std::string& id : ids) {
        if (memory.messages.contains(id)) continue;
        if (std::chrono::steady_clock::now() - began > http.total_timeout) break;
        memory.messages[id] = read_message(address, id, http);
    }
    // An id no longer offered has ended: its message is let go.
    const std::set<std::string> offered(ids.begin(), ids.end());
    std::erase_if(memory.messages, [&](const auto& held) { return !offered.contains(held.first); });

    std::vector<const CapMessage*> messages;
    for (const std::string& id : ids)
        if (const auto held = memory.messages.find(id);
            held != memory.messages.end() && held->second)
            messages.push_back(&*held->second);
    heard.warnings = cap_warnings(messages, ask.language, ask.place, host_of(address));
    return heard;
}

}  // namespace nimbrel
