// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "foundation/geo/geo.h"
#include "foundation/records.h"

namespace nimbrel {

// The weather service's severity, from least to most; Unknown is what it says when it cannot
// tell, and ranks below Minor.
enum class Severity { Unknown, Minor, Moderate, Severe, Extreme };

// "Extreme" ... "Unknown"; absent for any other word.
std::optional<Severity> severity_from_text(std::string_view text);
const char* severity_text(Severity severity);
// The level a setting names: "Extreme", "Severe", "Moderate" or "Minor"; any other word is
// Moderate.
Severity notify_level(std::string_view text);

// An instant as the service wrote it: the UTC instant and the offset of the clock it was written
// in, which is the issuing office's, so the place's own.
struct OfficialTime {
    TimePoint utc;
    std::chrono::seconds offset{0};

    bool operator==(const OfficialTime&) const = default;
};

// One warning, watch or advisory in force, as issued.
struct OfficialWarning {
    std::string id;
    std::string event;
    Severity severity = Severity::Unknown;
    std::string urgency;
    std::string certainty;
    std::string headline;
    std::string description;
    std::string instruction;
    std::string area;
    std::optional<OfficialTime> sent{};
    std::optional<OfficialTime> effective{};
    std::optional<OfficialTime> onset{};
    std::optional<OfficialTime> expires{};
    std::optional<OfficialTime> ends{};
    std::string status;
    std::string message_type;
    // The identifiers of the earlier messages this one updates or cancels.
    std::vector<std::string> references{};
    std::string sender_name;
    // The service's own address of the message.
    std::string page;
    // The area as outer rings of (lat, lon), when the message draws one.
    std::vector<std::vector<GeoPoint>> rings{};
    // Where it was heard when not from the weather service: the alert server's host.
    std::string source{};

    bool operator==(const OfficialWarning&) const = default;
};

// The only host whose warning pages are handed to the browser.
inline constexpr std::string_view WARNING_PAGE_HOST = "api.weather.gov";

// When the warning stops holding: its end, else its expiry.
std::optional<OfficialTime> warning_end(const OfficialWarning& w);

// Whether the service covers a place with its warnings: asked once per place.
enum class Coverage { Unknown, Covered, NotCovered };

// The warnings at the watched place as last heard, or why they could not be heard.
struct WarningsResult {
    double lat = 0;
    double lon = 0;
    Coverage coverage = Coverage::Unknown;
    // Present when the answer was read (covered places only).
    std::optional<std::vector<OfficialWarning>> warnings;
    std::string error;  // empty on success
    TimePoint fetched_at{};
    // Heard from the public alert server: the names of the sources operating in the place's
    // country, and the country's name when none is.
    std::vector<std::string> sources{};
    std::string uncovered_country{};
};

// What holds at `now`: status "Actual", not cancelled, its end not passed; most severe first,
// then the one ending soonest.
std::vector<OfficialWarning> warnings_in_force(std::vector<OfficialWarning> warnings,
                                               TimePoint now);

// "Thu 09:45 UTC-8": a time of day at the place, with the weekday and the offset of its clock.
std::string official_clock(const OfficialTime& t);
// "2026-12-17 17:45 UTC".
std::string official_utc(const OfficialTime& t);

// "Flash Flood Warning until Thu 09:45 UTC-8" ("Flash Flood Warning" when it names no end).
std::string warning_until_text(const OfficialWarning& w);
// The Overview's line: the first two as above joined by " · ", "+N more" past them; empty for
// none.
std::string warnings_line(const std::vector<OfficialWarning>& in_force);
// "No warning service covers {label}".
std::string not_covered_text(const std::string& label);
// "No warning source covers {country}".
std::string no_source_text(const std::string& country);
// "Warnings from {source}, {source}"; empty for none.
std::string sources_text(const std::vector<std::string>& sources);
inline constexpr const char* NO_WARNINGS_TEXT = "No warnings in force";

// The warning as text for the clipboard: event, severity, times, area, headline, description,
// instruction and the sender.
std::string warning_plain_text(const OfficialWarning& w);

}  // namespace nimbrel
