// SPDX-License-Identifier: GPL-3.0-or-later
#include "alert_channels.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "foundation/json/json.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/values.h"

namespace nimbrel {

namespace {

// Turns one alert into a ready request for an ntfy server or a web hook; nothing is sent from
// here. The ntfy form puts title, priority and tag in header lines and the text in the body, while
// the hook form packs the same notice into a JSON document and signs it if there is a secret. Both
// leave out a page that page_of_a_source refuses. The builders take the channel's address as
// given, so asking channel_address is up to the caller. This table and the next are indexed by the
// value of AlertKind and must follow its order.
constexpr std::array<const char*, ALERT_KIND_COUNT> TAGS = {
    "earthquake", "wind", "earthquake", "wind", "warning", "air", "earthquake"};
// These words go out in the hook's "kind" field, so receivers depend on them. A kind added to the
// enum without a word here would leave a null pointer at the end of the array.
constexpr std::array<const char*, ALERT_KIND_COUNT> KINDS = {
    "quake", "wind", "nearby", "wind_ahead", "warning", "air", "shaking"};

std::string base64(std::string_view bytes) {
    // Four characters for every three bytes begun, and one more for the zero that EVP_EncodeBlock
    // writes at the end: 4 bytes need 8 + 1.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    // The returned count leaves out the closing zero, so this trims it. The max keeps a negative
    // result from turning into a huge size.
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

// The scheme and the host of an address; empty parts when it has none.
std::pair<std::string_view, std::string_view> scheme_and_host(std::string_view url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos) return {};
    const std::string_view rest = url.substr(colon + 3);
    // An IPv6 address is written in brackets, its colons inside them.
    const std::size_t end = rest.starts_with('[') ? rest.find(']') + 1 : rest.find_first_of(":/?#");
    // An opening bracket that is never closed makes the end npos + 1, which is 0, so the host
    // comes out empty and channel_address refuses it.
    return {url.substr(0, colon), rest.substr(0, end)};
}

// A notice's level in its kind's words: the severity, "M6.5", "VI"; empty for the weather.
std::string level_words(const Notice& n) {
    // The first grade present wins, in the same order as in ntfy_priority, so the words and the
    // priority speak of the same measure.
    if (n.grade.severity) return severity_text(*n.grade.severity);
    if (n.grade.intensity) return roman_numeral(*n.grade.intensity);
    if (n.grade.magnitude) {
        char text[16];
        std::snprintf(text, sizeof text, "M%.1f", *n.grade.magnitude);
        return text;
    }
    return {};
}

}  // namespace

std::string cut_at_character(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    // For "abc" and a two-byte character cut to 4 bytes, the byte at 4 is a continuation byte, so
    // the end steps back to 3 and "abc" is left. Reading at `end` is in range because the text is
    // longer than `max_bytes`.
    std::size_t end = max_bytes;
    // Back over the continuation bytes of a character cut in two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

std::string header_value(std::string_view text) {
    std::string clean;
    bool ascii = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) continue;  // no line of the header's own
        ascii = ascii && u < 0x80;
        clean.push_back(c);
    }
    // One byte beyond ASCII puts the whole value in the encoded form: "é" becomes
    // "=?UTF-8?B?w6k=?=".
    return ascii ? clean : "=?UTF-8?B?" + base64(clean) + "?=";
}

int ntfy_priority(const Notice& n) {
    if (n.grade.severity) {
        switch (*n.grade.severity) {
            case Severity::Extreme:
                return 5;
            case Severity::Severe:
                return 4;
            case Severity::Moderate:
                return 3;
            default:
                return 2;
        }
    }
    // V gives 4, IV gives 3, and III or less gives 2.
    if (n.grade.intensity) return std::clamp(*n.grade.intensity - 1, 2, 5);  // VI and more: 5
    if (n.grade.magnitude) {
        const double m = *n.grade.magnitude;
        // Compares the unrounded magnitude: 6.96 is written "M7.0" by level_words but still gets
        // 4.
        return m >= 7 ? 5 : m >= 6 ? 4 : m >= 5 ? 3 : 2;
    }
    return 3;
}

const char* ntfy_tag(AlertKind kind) {
    return TAGS[static_cast<std::size_t>(kind)];
}

bool page_of_a_source(std::string_view url) {
    const auto [scheme, host] = scheme_and_host(url);
    return scheme == "https" && (host == "earthquake.usgs.gov" || host == "api.weather.gov");
}

bool channel_address(std::string_view url) {
    const auto [scheme, host] = scheme_and_host(url);
    if (host.empty()) return false;
    if (scheme == "https") return true;
    return scheme == "http" && (host == "localhost" || host == "127.0.0.1" || host == "[::1]");
}

ChannelRequest ntfy_request(const NtfyChannel& channel, const ChannelAlert& alert) {
    // The notice must be set; it is only read during this call.
    const Notice& n = *alert.notice;
    ChannelRequest r;
    r.url = channel.server;
    while (!r.url.empty() && r.url.back() == '/') r.url.pop_back();
    r.url.append("/").append(channel.topic);
    r.headers = {"X-Title: " + header_value(n.summary),
                 "X-Priority: " + std::to_string(ntfy_priority(n)),
                 std::string("X-Tags: ") + ntfy_tag(n.kind)};
    if (page_of_a_source(alert.page)) r.headers.push_back("X-Click: " + header_value(alert.page));
    if (!channel.token.empty())
        r.headers.push_back("Authorization: Bearer " + header_value(channel.token));
    // The place goes on a line of its own unless the body already names it, and stands alone when
    // the body is empty.
    std::string text = n.body;
    if (!alert.place.empty() && text.find(alert.place) == std::string::npos)
        text.append(text.empty() ? "" : "\n").append("at ").append(alert.place);
    // Cut after the place is added, so the limit holds for the whole text; in an overlong one the
    // place at the end is lost first.
    r.body = cut_at_character(text, NTFY_MAX_BODY_BYTES);
    return r;
}

ChannelRequest hook_request(const HookChannel& channel, const ChannelAlert& alert) {
    const Notice& n = *alert.notice;
    JsonObject doc;
    doc.set("layout", Json(std::int64_t{HOOK_LAYOUT_VERSION}));
    doc.set("id", Json(alert.message_id));
    doc.set("kind", Json(std::string(KINDS[static_cast<std::size_t>(n.kind)])));
    doc.set("level", Json(level_words(n)));
    doc.set("critical", Json(n.critical));
    doc.set("place", Json(alert.place));
    doc.set("title", Json(n.summary));
    doc.set("text", Json(n.body));
    doc.set("sent", Json(fmt_ts(alert.at)));
    doc.set("source_id", Json(n.identity));
    // A refused page is sent as empty text, so the key is present in every document.
    doc.set("page", Json(page_of_a_source(alert.page) ? alert.page : std::string()));
    ChannelRequest r{channel.url,
                     {"Content-Type: application/json"},
                     write_json(Json(std::move(doc)), KeyOrder::Held)};
    // The signature covers the body exactly as written above. Changing `r.body` after this would
    // make the receiver's check fail.
    if (!channel.secret.empty())
        r.headers.push_back("X-Nimbrel-Signature: sha256=" +
                            hmac_sha256_hex(channel.secret, r.body));
    return r;
}

std::string hmac_sha256_hex(std::string_view key, std::string_view body) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // HMAC sets `size` to the digest's length, 32 bytes for SHA-256, which gives 64 hex digits.
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest.data(), &size);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(std::size_t{2} * size);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: the byte 0xAF becomes "af".
        hex.push_back(HEX[digest[i] >> 4]);
        hex.push_back(HEX[digest[i] & 0xF]);
    }
    return hex;
}

}  // namespace nimbrel
