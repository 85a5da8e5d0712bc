// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/warnings/official_warning.h"

#include <gtest/gtest.h>

#include "foundation/warnings/warning_notices.h"

namespace nimbrel {
namespace {

using namespace std::chrono;

// Checks which official warnings hold at a given moment and in what order, how their times and
// texts read, and which of them count as news. The helpers place every time in December 2026, so a
// test states only the severity, end or references it is about. The last test keeps one
// WarningNotices through a series of updates, so its steps build on each other and can't be
// reordered.
TimePoint utc(int day, int hour, int minute = 0) {
    return TimePoint(sys_days(year(2026) / December / day) + hours(hour) + minutes(minute));
}

// A warning ending at `end_hour` UTC on the 17th, written in Pacific time.
OfficialWarning warning(std::string id, std::string event, Severity severity,
                        std::optional<int> end_hour = 20) {
    OfficialWarning w;
    w.id = std::move(id);
    w.event = std::move(event);
    w.severity = severity;
    w.status = "Actual";
    w.message_type = "Alert";
    // The end is a UTC moment kept with the place's offset: hour 20 reads as 12:00 there. Passing
    // nullopt leaves `ends` empty, for a warning with no stated end.
    if (end_hour) w.ends = OfficialTime{utc(17, *end_hour), hours(-8)};
    return w;
}

std::vector<std::string> ids(const std::vector<OfficialWarning>& warnings) {
    std::vector<std::string> out;
    for (const auto& w : warnings) out.push_back(w.id);
    return out;
}

TEST(WarningsInForce, WhatHoldsMostSevereFirst) {
    std::vector<OfficialWarning> all = {
        warning("minor", "Coastal Flood Advisory", Severity::Minor),
        warning("ended", "Flood Watch", Severity::Extreme, 17),
        warning("severe-late", "Winter Storm Warning", Severity::Severe, 23),
        warning("severe-soon", "Flash Flood Warning", Severity::Severe, 19),
        warning("unknown", "Special Weather Statement", Severity::Unknown),
        warning("open", "Red Flag Warning", Severity::Severe, std::nullopt),
        warning("test", "Tsunami Warning", Severity::Extreme),
        warning("cancelled", "Wind Advisory", Severity::Moderate),
        warning("cancel", "Wind Advisory", Severity::Moderate),
    };
    // These indexes follow the list above: 6 is "test", 8 is "cancel". An entry inserted before
    // them would shift the edits onto other warnings.
    all[6].status = "Test";
    all[8].message_type = "Cancel";
    // A cancel message takes out the warning it refers to as well as itself, so neither id is
    // expected below.
    all[8].references = {"cancelled"};
    // An end that has passed goes even when only the expiry says so.
    OfficialWarning expired = warning("expired", "Heat Advisory", Severity::Moderate, std::nullopt);
    // The expiry equals the moment asked about, which pins the boundary: at 18:00 exactly the
    // warning is already over.
    expired.expires = OfficialTime{utc(17, 18), hours(-8)};
    all.push_back(expired);

    // Severity decides first, then the earlier end, with an open end after the dated ones: 19:00,
    // 23:00, none. Unknown severity ranks below Minor.
    EXPECT_EQ(ids(warnings_in_force(all, utc(17, 18))),
              (std::vector<std::string>{"severe-soon", "severe-late", "open", "minor", "unknown"}));
}

TEST(WarningsText, TheOverviewLineAndTheTimesAtThePlace) {
    const auto flood = warning("a", "Flash Flood Warning", Severity::Severe, 17);
    // 02:00 UTC on Thursday the 17th is 18:00 on Wednesday at UTC-8, so the weekday has to come
    // from the local time.
    const auto wind = warning("b", "Wind Advisory", Severity::Moderate, 2);
    EXPECT_EQ(warning_until_text(flood), "Flash Flood Warning until Thu 09:00 UTC-8");
    EXPECT_EQ(warning_until_text(warning("c", "Red Flag Warning", Severity::Severe, std::nullopt)),
              "Red Flag Warning");
    EXPECT_EQ(warnings_line({}), "");
    EXPECT_EQ(warnings_line({flood}), "Flash Flood Warning until Thu 09:00 UTC-8");
    // The line names the first two and counts the rest; repeats aren't merged, so four entries
    // give "+2 more".
    EXPECT_EQ(
        warnings_line({flood, wind, flood, wind}),
        "Flash Flood Warning until Thu 09:00 UTC-8 · Wind Advisory until Wed 18:00 UTC-8 +2 more");
    EXPECT_EQ(official_utc(*flood.ends), "2026-12-17 17:00 UTC");
    // Every time at the place names its clock, by the offset the service gives.
    EXPECT_EQ(official_clock({utc(17, 4), std::chrono::minutes(330)}), "Thu 09:30 UTC+5:30");
    EXPECT_EQ(official_clock({utc(17, 4), hours(0)}), "Thu 04:00 UTC");
    EXPECT_EQ(not_covered_text("Berlin"), "No warning service covers Berlin");

    auto full = flood;
    full.area = "San Francisco";
    full.headline = "Flash Flood Warning issued";
    full.instruction = "Turn around.";
    const std::string text = warning_plain_text(full);
    EXPECT_TRUE(text.starts_with("Flash Flood Warning\nSeverity: Severe\n")) << text;
    EXPECT_NE(text.find("Area: San Francisco\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Until: Thu 09:00 UTC-8 (2026-12-17 17:00 UTC)\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\nFlash Flood Warning issued\n\nTurn around.\n")) << text;
}

TEST(WarningNotices, EachWarningToldOnceAndUpdatesOnlyWhenGraver) {
    WarningNotices notices;
    const auto told = [&notices](std::vector<OfficialWarning> in_force, Severity from) {
        std::vector<std::string> out;
        for (const OfficialWarning* w : notices.news(in_force, from)) out.push_back(w->id);
        return out;
    };
    using V = std::vector<std::string>;
    const auto flood = warning("flood.1", "Flood Watch", Severity::Moderate);
    const auto minor = warning("minor.1", "Frost Advisory", Severity::Minor);
    EXPECT_EQ(told({flood, minor}, Severity::Moderate), V{"flood.1"});
    EXPECT_EQ(told({flood, minor}, Severity::Moderate), V{});

    auto same = warning("flood.2", "Flood Watch", Severity::Moderate);
    same.references = {"flood.1"};
    auto graver = warning("flood.3", "Flood Watch", Severity::Severe);
    graver.references = {"flood.2"};
    auto renamed = warning("flood.4", "Flood Warning", Severity::Severe);
    renamed.references = {"flood.3"};
    // Same event, same severity and a reference to one already told make no news. The next is
    // graver, Severe over Moderate; the last is told for its changed event name, its severity
    // being equal.
    EXPECT_EQ(told({same}, Severity::Moderate), V{});
    EXPECT_EQ(told({graver}, Severity::Moderate), V{"flood.3"});
    EXPECT_EQ(told({renamed}, Severity::Moderate), V{"flood.4"});

    // Below the level it was not told, so when it rises to the level it is news.
    auto risen = warning("minor.2", "Frost Advisory", Severity::Moderate);
    risen.references = {"minor.1"};
    EXPECT_EQ(told({risen}, Severity::Moderate), V{"minor.2"});

    // What was told stays told after a restart; a damaged entry counts as never told.
    JsonArray saved = notices.to_json();
    saved.emplace_back(Json("not an entry"));
    const Json file(std::move(saved));
    WarningNotices again = WarningNotices::from_json(&file);
    // Asking from Minor keeps the level from hiding any of the three, so the empty result comes
    // from the restored memory. "flood.1" is still known although later updates refer back to it.
    EXPECT_TRUE(again.news({flood, graver, risen}, Severity::Minor).empty());
    EXPECT_EQ(WarningNotices::from_json(nullptr).news({flood}, Severity::Minor).size(), 1u);
}

}  // namespace
}  // namespace nimbrel
