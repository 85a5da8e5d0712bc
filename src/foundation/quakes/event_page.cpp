// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/quakes/event_page.h"

#include <algorithm>

namespace nimbrel {

namespace {

// Turns an address from outside into one fit to open, or into none. The checks run in order,
// characters, then scheme, then host, and the result is rebuilt from the expected host instead of
// being passed through. Only ASCII letters are folded, so the locale has no say in the comparison.
std::string lower_ascii(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

}  // namespace

std::optional<std::string> event_page_address(std::string_view url) {
    return page_address_on(url, EVENT_PAGE_HOST);
}

std::optional<std::string> page_address_on(std::string_view url, std::string_view page_host) {
    const bool plain_ascii = std::ranges::all_of(url, [](char c) {
        // char may be signed; without the cast bytes from 0x80 up could compare as negative.
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f;
    });
    if (!plain_ascii) return std::nullopt;
    const std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return std::nullopt;
    const std::string scheme = lower_ascii(url.substr(0, scheme_end));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::string_view rest = url.substr(scheme_end + 3);
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // A host spelt otherwise (a user name before it, a port after it) is not taken apart.
    if (lower_ascii(host) != page_host) return std::nullopt;
    // Path, query and fragment are kept as written; only scheme and host are replaced.
    return "https://" + std::string(page_host) + std::string(rest.substr(host.size()));
}

}  // namespace nimbrel
