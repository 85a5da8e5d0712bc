// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// The only host whose event pages are handed to the browser.
inline constexpr std::string_view EVENT_PAGE_HOST = "earthquake.usgs.gov";

// The address to open for an event's page: an http or https address on the agency's host,
// always as https. None for anything else: another host or scheme, a user name or port in the
// address, white space, control or non-ASCII characters. The feed is outside input, and what
// it names is handed to the desktop to open.
std::optional<std::string> event_page_address(std::string_view url);

// The same checks for another service's own host (in lower case).
std::optional<std::string> page_address_on(std::string_view url, std::string_view host);

}  // namespace nimbrel
