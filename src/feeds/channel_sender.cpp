// SPDX-License-Identifier: GPL-3.0-or-later
#include "channel_sender.h"

#include "foundation/json/json.h"

namespace nimbrel {

// Stores a channel request as a JSON payload and later reads it back to be posted. send_due works
// through the due messages of one channel one at a time, decodes each payload, hands it to the
// given post function and tells the outbox how it went. An HttpError thrown by that function
// decides whether a message is given up or tried again.
std::string request_payload(const ChannelRequest& request) {
    JsonArray headers;
    for (const std::string& h : request.headers) headers.emplace_back(h);
    JsonObject doc;
    doc.set("url", Json(request.url));
    doc.set("headers", Json(std::move(headers)));
    doc.set("body", Json(request.body));
    return write_json(Json(std::move(doc)), KeyOrder::Held);
}

// All three keys must be there with the right type, and a single header that is no string rejects
// the whole payload. Malformed JSON gives none as well, so the caller has one failure to handle.
std::optional<ChannelRequest> request_from_payload(const std::string& payload) {
    try {
        const Json doc = parse_json(payload);
        const Json* url = doc.find("url");
        const Json* headers = doc.find("headers");
        const Json* body = doc.find("body");
        if (url == nullptr || !url->is_string() || headers == nullptr || !headers->is_array() ||
            body == nullptr || !body->is_string())
            return std::nullopt;
        ChannelRequest r{url->as_string(), {}, body->as_string()};
        for (const Json& h : headers->as_array()) {
            if (!h.is_string()) return std::nullopt;
            r.headers.push_back(h.as_string());
        }
        return r;
    } catch (const JsonParseError&) {
        return std::nullopt;
    }
}

SendRound send_due(Outbox& outbox, const std::string& channel, const PostFn& post, TimePoint now) {
    SendRound round;
    while (const std::optional<OutboxMessage> m = outbox.next_due(channel, now)) {
        const std::optional<ChannelRequest> request = request_from_payload(m->payload);
        if (!request) {
            // Failed for good, since the stored payload would read no better next time; the
            // messages behind it still go.
            outbox.failed(m->id, now, true);
            round.refused.emplace_back("a message of another shape");
            continue;
        }
        try {
            post(*request);
            outbox.sent(m->id);
            ++round.sent;
        } catch (const HttpError& e) {
            const long status = e.status();
            // A 404 ends this message and the round goes on; a 429, a 503 or no answer (status 0)
            // keeps it for later and stops the round.
            const bool final = status >= 400 && status <= 499 && status != 429;
            if (final) round.refused.emplace_back(e.what());
            std::optional<std::chrono::seconds> wait;
            if (e.retry_after()) wait = std::chrono::seconds(*e.retry_after());
            outbox.failed(m->id, now, final, wait);
            if (!final) break;  // the rest wait behind it
        }
    }
    return round;
}

void post_request(const ChannelRequest& request, HttpOptions options) {
    options.headers = request.headers;
    options.plain_http = channel_address(request.url) && !request.url.starts_with("https://");
    // A server's answer to a message is a line or two.
    options.max_body_bytes = std::size_t{64} << 10;
    if (!channel_address(request.url)) throw HttpError("not an address a message may go to");
    http_post(request.url, request.body, options);
}

}  // namespace nimbrel
