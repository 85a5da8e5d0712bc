// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/quakes/quake_feed.h"

namespace nimbrel {

namespace {

// Turns a feed choice into its name and titles, and a name back into a choice, using the
// enumerators as indices into the header's tables, so both must keep the same order.
const QuakeFeedPart& level_of(QuakeFeed feed) {
    return QUAKE_LEVELS[static_cast<std::size_t>(feed.level)];
}

const QuakeFeedPart& period_of(QuakeFeed feed) {
    return QUAKE_PERIODS[static_cast<std::size_t>(feed.period)];
}

}  // namespace

std::string quake_feed_name(QuakeFeed feed) {
    return std::string(level_of(feed).name) + "_" + period_of(feed).name;
}

std::optional<QuakeFeed> parse_quake_feed(std::string_view name) {
    // Builds each of the 20 names and compares it, so only the exact spelling quake_feed_name
    // writes is accepted: "2.5_week" matches at level 2, period 2.
    for (std::size_t level = 0; level < QUAKE_LEVELS.size(); ++level) {
        for (std::size_t period = 0; period < QUAKE_PERIODS.size(); ++period) {
            const QuakeFeed feed{static_cast<QuakeLevel>(level), static_cast<QuakePeriod>(period)};
            if (quake_feed_name(feed) == name) return feed;
        }
    }
    return std::nullopt;
}

std::string quake_events_title(QuakeFeed feed) {
    // Needs level and period both at their defaults: M2.5+ over a day gives "Earthquake Events
    // (Past Day, M2.5+)".
    if (feed == DEFAULT_QUAKE_FEED) return "Earthquake Events (Last 24h)";
    std::string title = std::string("Earthquake Events (") + period_of(feed).caption;
    if (feed.level != QuakeLevel::All) title += std::string(", ") + level_of(feed).caption;
    return title + ")";
}

std::string archive_events_title(QuakeLevel level) {
    std::string title = std::string("Earthquake Events (") + ARCHIVE_PERIOD_CAPTION;
    if (level != QuakeLevel::All)
        title += std::string(", ") + QUAKE_LEVELS[static_cast<std::size_t>(level)].caption;
    return title + ")";
}

}  // namespace nimbrel
