// SPDX-License-Identifier: GPL-3.0-or-later
#include "official_warning.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "foundation/weather/forecast.h"

namespace nimbrel {

namespace {

// Picks out the warnings that hold at a given moment and puts them into words for the screen and
// the clipboard. warnings_in_force filters and ranks a list, and warnings_line then shortens such
// a list, taking its order as given. warning_end supplies the one end time that the filter, the
// ranking and the texts share, so they agree on when a warning stops. Clock times are worded from
// the offset carried with each instant, not from the reader's own zone.
constexpr std::array<const char*, 5> SEVERITY_WORDS = {"Unknown", "Minor", "Moderate", "Severe",
                                                       "Extreme"};

// The line for one field of the clipboard's text, nothing when the field is empty.
void add_field(std::string& out, const char* name, const std::string& value) {
    if (value.empty()) return;
    out += name;
    out += ": ";
    out += value;
    out += '\n';
}

}  // namespace

// A word's position in SEVERITY_WORDS is its enum value, so table and enum must keep the same
// order. The match is exact, case included.
std::optional<Severity> severity_from_text(std::string_view text) {
    for (std::size_t i = 0; i < SEVERITY_WORDS.size(); ++i)
        if (text == SEVERITY_WORDS[i]) return static_cast<Severity>(i);
    return std::nullopt;
}

const char* severity_text(Severity severity) {
    return SEVERITY_WORDS[static_cast<std::size_t>(severity)];
}

Severity notify_level(std::string_view text) {
    const std::optional<Severity> level = severity_from_text(text);
    // "Unknown" parses as a severity too, but as a threshold it would rank below all the others,
    // so it falls back to Moderate like an unrecognised word.
    return level && *level != Severity::Unknown ? *level : Severity::Moderate;
}

std::optional<OfficialTime> warning_end(const OfficialWarning& w) {
    return w.ends ? w.ends : w.expires;
}

std::vector<OfficialWarning> warnings_in_force(std::vector<OfficialWarning> warnings,
                                               TimePoint now) {
    // A cancellation ends what it names as well as standing for nothing itself.
    std::set<std::string> cancelled;
    // Gathered in a pass of its own before anything is erased: a cancellation may stand before or
    // after the message it names, and the erase removes the cancellations themselves.
    for (const OfficialWarning& w : warnings)
        if (w.message_type == "Cancel") cancelled.insert(w.references.begin(), w.references.end());
    // An end equal to `now` counts as passed. A warning with neither end nor expiry is never
    // dropped for its age.
    std::erase_if(warnings, [&](const OfficialWarning& w) {
        const std::optional<OfficialTime> end = warning_end(w);
        return w.status != "Actual" || w.message_type == "Cancel" || cancelled.contains(w.id) ||
               (end && end->utc <= now);
    });
    // Stable, so warnings equal in severity and end keep the order they came in.
    std::ranges::stable_sort(warnings, [](const OfficialWarning& a, const OfficialWarning& b) {
        if (a.severity != b.severity) return a.severity > b.severity;
        const auto end_a = warning_end(a);
        const auto end_b = warning_end(b);
        // One with no end lasts longest.
        if (end_a.has_value() != end_b.has_value()) return end_a.has_value();
        // Here both have an end or both lack one; two without compare as equal, which the sort's
        // ordering needs.
        return end_a && end_a->utc < end_b->utc;
    });
    return warnings;
}

std::string official_clock(const OfficialTime& t) {
    // The offset is added before flooring so that the weekday is the place's: 02:00 UTC on a
    // Friday at UTC-8 is still Thursday.
    const auto day = std::chrono::floor<std::chrono::days>(t.utc + t.offset);
    // The service gives the offset of the area's clock, not its zone's name: the offset names it.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(t.offset).count();
    // Built by appending: GCC 12 warns wrongly of a literal joined to a temporary string.
    std::string text = weekday_short(day);
    text.append(" ").append(local_hour(t.offset, t.utc)).append(" UTC");
    if (minutes != 0) {
        // The sign is written apart from the figures, so it survives when the hours are zero: -210
        // minutes gives "-3:30", and -30 gives "-0:30".
        text.append(minutes < 0 ? "-" : "+").append(std::to_string(std::abs(minutes) / 60));
        if (std::abs(minutes) % 60 != 0)
            text.append(":").append(zero_padded(std::abs(minutes) % 60, 2));
    }
    return text;
}

std::string official_utc(const OfficialTime& t) {
    const std::string full = fmt_ts(t.utc);  // "2026-12-17 17:45:00 UTC"
    // Relies on fmt_ts's fixed width: the first 16 characters end with the minutes.
    return full.substr(0, 16) + " UTC";
}

std::string warning_until_text(const OfficialWarning& w) {
    const std::optional<OfficialTime> end = warning_end(w);
    return end ? w.event + " until " + official_clock(*end) : w.event;
}

std::string warnings_line(const std::vector<OfficialWarning>& in_force) {
    constexpr std::size_t SHOWN = 2;
    std::string line;
    for (std::size_t i = 0; i < in_force.size() && i < SHOWN; ++i) {
        if (i > 0) line += " · ";
        line += warning_until_text(in_force[i]);
    }
    // Five in force show two and "+3 more".
    if (in_force.size() > SHOWN) line += " +" + std::to_string(in_force.size() - SHOWN) + " more";
    return line;
}

std::string not_covered_text(const std::string& label) {
    return "No warning service covers " + label;
}

std::string no_source_text(const std::string& country) {
    return "No warning source covers " + country;
}

std::string sources_text(const std::vector<std::string>& sources) {
    std::string text;
    for (const std::string& s : sources)
        text.append(text.empty() ? "Warnings from " : ", ").append(s);
    return text;
}

std::string warning_plain_text(const OfficialWarning& w) {
    std::string out = w.event + "\n";
    add_field(out, "Severity", severity_text(w.severity));
    add_field(out, "Urgency", w.urgency);
    add_field(out, "Certainty", w.certainty);
    add_field(out, "Area", w.area);
    // The onset is preferred to the effective time; with neither, the line is left out.
    if (const auto from = w.onset ? w.onset : w.effective)
        add_field(out, "From", official_clock(*from) + " (" + official_utc(*from) + ")");
    if (const auto end = warning_end(w))
        add_field(out, "Until", official_clock(*end) + " (" + official_utc(*end) + ")");
    add_field(out, "Issued by", w.sender_name);
    // The text so far ends in a newline, so the one put in front of each part makes a blank line.
    for (const std::string* part : {&w.headline, &w.description, &w.instruction})
        if (!part->empty()) out += "\n" + *part + "\n";
    return out;
}

}  // namespace nimbrel
