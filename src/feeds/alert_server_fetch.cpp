// SPDX-License-Identifier: GPL-3.0-or-later
#include "alert_server_fetch.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <set>

#include "fetcher.h"
#include "foundation/text/number_text.h"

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

void ask_status(const std::string& server, AlertServerMemory& memory, const HttpOptions& http,
                const std::function<void(const std::string&)>& log) {
    if (!memory.first_to_ask_status()) return;
    try {
        AlertServerStatus status = server_status_from_answer(
            get_json(alert_server_path(server, "/config/server_status"), {}, http));
        if (status.congestion > 0)
            log("WARNINGS the alert server " + host_of(server) + " says it is congested (state " +
                std::to_string(status.congestion) + ")");
        memory.set_status(std::move(status));
    } catch (const std::exception& e) {
        // Only the credits need it: the warnings go on without.
        log("WARNINGS the alert server's status could not be read: " + std::string(e.what()));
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

// The message of an id, or none (logged) when it is no message of the server's to read.
std::optional<CapMessage> read_message(const std::string& server, const std::string& id,
                                       HttpOptions http,
                                       const std::function<void(const std::string&)>& log) {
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
        log("WARNINGS alert " + id + " skipped: " + e.what());
        return std::nullopt;
    }
    std::string why;
    std::optional<CapMessage> message = read_cap(bytes, why);
    if (!message) {
        log("WARNINGS alert " + id + " skipped: " + why);
        return std::nullopt;
    }
    // A test of the issuer's system is no warning: said once, where only a developer looks.
    if (message->status != "Actual")
        log("DEBUG WARNINGS alert " + id + " of status " + message->status + " from " +
            message->sender + " not shown");
    return message;
}

// A cancellation read says in the log which warning held for the place it ends, as the issuer
// named it; the warning leaves every view with it.
void tell_cancelled(const CapMessage& cancel,
                    const std::map<std::string, std::optional<CapMessage>>& held,
                    std::string_view language, const std::function<void(const std::string&)>& log) {
    if (cancel.status != "Actual" || cancel.msg_type != "Cancel") return;
    for (const CapReference& r : cancel.references)
        for (const auto& [id, message] : held) {
            if (!message || message->identifier != r.identifier || message->sender != r.sender)
                continue;
            const CapInfo* info = info_in_language(*message, language);
            const std::string event = info != nullptr ? info->event : message->identifier;
            log("WARNINGS " + event + " ended: cancelled by " +
                (info != nullptr && !info->sender_name.empty() ? info->sender_name
                                                               : message->sender));
        }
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
                                   const HttpOptions& http,
                                   const std::function<void(const std::string&)>& log,
                                   TimePoint now) {
    const std::string& address = ask.alert_server;
    if (memory.server != address) {
        // Another server's messages and sources say nothing of this one's.
        memory.server = address;
        memory.sources_asked_at.reset();
        memory.sources.clear();
        memory.messages.clear();
    }
    ask_status(address, server, http, log);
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
    if (ids.size() > ALERT_MESSAGES_PER_PLACE) {
        log("WARNINGS the alert server offered " + std::to_string(ids.size()) + " alerts about " +
            fixed(ask.place.lat, 4) + "," + fixed(ask.place.lon, 4) + "; the first " +
            std::to_string(ALERT_MESSAGES_PER_PLACE) + " are read");
        ids.resize(ALERT_MESSAGES_PER_PLACE);
    }
    // One message at a time, and none begun once the fetch has taken as long as one request
    // may: those wait for the next fetch.
    const auto began = std::chrono::steady_clock::now();
    for (const std::string& id : ids) {
        if (memory.messages.contains(id)) continue;
        if (std::chrono::steady_clock::now() - began > http.total_timeout) break;
        std::optional<CapMessage>& read = memory.messages[id];
        read = read_message(address, id, http, log);
        if (read) tell_cancelled(*read, memory.messages, ask.language, log);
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
