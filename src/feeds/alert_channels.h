// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/alerts/alert_news.h"
#include "foundation/records.h"

namespace nimbrel {

// ntfy keeps a message to 4,096 bytes.
inline constexpr std::size_t NTFY_MAX_BODY_BYTES = 4096;
// The version of the web hook's document; a change of its layout is a new number.
inline constexpr int HOOK_LAYOUT_VERSION = 1;

// One request to a channel: where it goes, its header lines and its body.
struct ChannelRequest {
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    bool operator==(const ChannelRequest&) const = default;
};

// An ntfy server and the topic the user named there; a token when the server asks for one.
struct NtfyChannel {
    std::string server = "https://ntfy.sh";
    std::string topic;
    std::string token;
};

// A web hook: the address the user gave and the secret its body is signed with (none: unsigned).
struct HookChannel {
    std::string url;
    std::string secret;
};

// What a notice tells, as a channel outside the desktop sends it: the notice and where it came
// from.
struct ChannelAlert {
    const Notice* notice = nullptr;
    std::string place;
    // Its own number in the outbox: a receiver drops a message it has seen by it.
    std::string message_id;
    TimePoint at{};
    // The event's or warning's page, sent only when on the source's own host.
    std::string page;
};

// `text` cut to at most `max_bytes` at a character's boundary.
std::string cut_at_character(std::string_view text, std::size_t max_bytes);
// A header's value: control characters left out, and text beyond ASCII as an RFC 2047 word
// ("=?UTF-8?B?...?="), which ntfy reads.
std::string header_value(std::string_view text);
// ntfy's priority of a notice: an official warning by its severity (Extreme 5 ... Minor 2), a
// quake by its magnitude and the shaking by its level likewise, the weather 3.
int ntfy_priority(const Notice& notice);
// ntfy's tag for the kind: "earthquake", "wind", "warning", "air".
const char* ntfy_tag(AlertKind kind);
// Whether a page may go with a message: https on the earthquake agency's or the weather
// service's own host.
bool page_of_a_source(std::string_view url);
// Whether an address may receive messages: https, or plain http to this machine alone.
bool channel_address(std::string_view url);

// `POST {server}/{topic}` with the notice's text as the body.
ChannelRequest ntfy_request(const NtfyChannel& channel, const ChannelAlert& alert);
// `POST {url}` of the alert's JSON document, signed with the secret when there is one
// ("X-Nimbrel-Signature: sha256=<hex HMAC-SHA256 of the body>").
ChannelRequest hook_request(const HookChannel& channel, const ChannelAlert& alert);
// Lower-case hex of the HMAC-SHA256 of `body` with `key`.
std::string hmac_sha256_hex(std::string_view key, std::string_view body);

}  // namespace nimbrel
