// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// The agency's summary feeds: one per smallest magnitude and span of time, all in one layout.
enum class QuakeLevel { All, M1, M2_5, M4_5, Significant };
enum class QuakePeriod { Hour, Day, Week, Month };

struct QuakeFeedPart {
    const char* name;     // as in the feed's file name
    const char* caption;  // as the drop-down lists show it
};

// In the order of the enumerations, which is the order of the drop-down lists.
inline constexpr std::array<QuakeFeedPart, 5> QUAKE_LEVELS = {{
    {"all", "All"},
    {"1.0", "M1.0+"},
    {"2.5", "M2.5+"},
    {"4.5", "M4.5+"},
    {"significant", "Significant"},
}};
inline constexpr std::array<QuakeFeedPart, 4> QUAKE_PERIODS = {{
    {"hour", "Past Hour"},
    {"day", "Past Day"},
    {"week", "Past 7 Days"},
    {"month", "Past 30 Days"},
}};

struct QuakeFeed {
    QuakeLevel level = QuakeLevel::All;
    QuakePeriod period = QuakePeriod::Day;
    bool operator==(const QuakeFeed&) const = default;
};

// Every event of the past day.
inline constexpr QuakeFeed DEFAULT_QUAKE_FEED{};

// The feed's file name without its extension: "all_day", "2.5_week".
std::string quake_feed_name(QuakeFeed feed);
// The feed a name stands for; none for a name that is not one of the feeds.
std::optional<QuakeFeed> parse_quake_feed(std::string_view name);
// The events card's title: "Earthquake Events (Last 24h)" for the default feed, otherwise the
// period and the level, "Earthquake Events (Past 7 Days, M2.5+)" ("All" is left out).
std::string quake_events_title(QuakeFeed feed);

// The archive, offered as one more period after the feeds' own.
inline constexpr const char* ARCHIVE_PERIOD_CAPTION = "Archive";
// The events card's title while it shows the archive: "Earthquake Events (Archive)",
// "Earthquake Events (Archive, M2.5+)".
std::string archive_events_title(QuakeLevel level);

}  // namespace nimbrel
