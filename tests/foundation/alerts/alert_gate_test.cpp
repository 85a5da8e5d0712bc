// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/alert_gate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "foundation/platform/platform.h"

namespace nimbrel {
namespace {

using namespace std::chrono;

const TimePoint T0 = TimePoint(sys_days(year(2027) / January / 4)) + 23h + 30min;

Notice notice(AlertKind kind, std::string summary) {
    Notice n;
    n.kind = kind;
    n.summary = std::move(summary);
    return n;
}

NoticeGrade severity(Severity s) {
    return {s, std::nullopt, std::nullopt};
}

int minute(int hour, int min) {
    return hour * 60 + min;
}

// The night across midnight: held until 07:00 but for what breaks through, then one summary.
TEST(AlertGate, QuietHoursHoldAllButWhatBreaksThroughAndSumUpOnce) {
    AlertGate gate;
    gate.quiet = {true, minute(22, 0), minute(7, 0)};
    const auto decide = [&](const Notice& n, const NoticeGrade& g, int at) {
        return gate.decide(n, "Berlin", n.summary, g, T0, at);
    };
    EXPECT_EQ(
        decide(notice(AlertKind::Warning, "frost"), severity(Severity::Minor), minute(21, 59)),
        Verdict::Tell);
    EXPECT_EQ(
        decide(notice(AlertKind::Warning, "gusts"), severity(Severity::Severe), minute(23, 30)),
        Verdict::Hold);
    EXPECT_EQ(
        decide(notice(AlertKind::Warning, "storm"), severity(Severity::Extreme), minute(23, 31)),
        Verdict::Tell);
    EXPECT_EQ(
        decide(notice(AlertKind::Quake, "M6.5"), {std::nullopt, 6.5, std::nullopt}, minute(2, 0)),
        Verdict::Hold);
    EXPECT_EQ(
        decide(notice(AlertKind::Quake, "M7.1"), {std::nullopt, 7.1, std::nullopt}, minute(2, 1)),
        Verdict::Tell);
    EXPECT_EQ(decide(notice(AlertKind::Shaking, "VI"), {std::nullopt, 5.2, 6}, minute(3, 0)),
              Verdict::Tell);
    EXPECT_EQ(decide(notice(AlertKind::Air, "air"), {}, minute(6, 59)), Verdict::Hold);
    EXPECT_FALSE(gate.summary(minute(6, 59)));
    const std::optional<Notice> summary = gate.summary(minute(7, 0));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->summary, "3 alerts while quiet");
    EXPECT_EQ(summary->body, "gusts; M6.5; air");
    EXPECT_FALSE(gate.summary(minute(7, 1)));  // once
    EXPECT_EQ(decide(notice(AlertKind::Warning, "fog"), severity(Severity::Minor), minute(7, 0)),
              Verdict::Tell);

    // A day's hours, and none at all when off or empty.
    gate.quiet = {true, minute(13, 0), minute(14, 0)};
    EXPECT_TRUE(gate.quiet.hold_at(minute(13, 0)));
    EXPECT_FALSE(gate.quiet.hold_at(minute(14, 0)));
    EXPECT_FALSE(gate.quiet.hold_at(minute(3, 0)));
    EXPECT_FALSE((QuietHours{false, minute(0, 0), minute(23, 59)}.hold_at(minute(12, 0))));
    EXPECT_FALSE((QuietHours{true, minute(5, 0), minute(5, 0)}.hold_at(minute(5, 0))));
}

// The hours are the wall clock's, across either change of daylight saving time, in the zones of
// both sides of the Atlantic.
TEST(AlertGate, TheHoursAreTheWallClocksAcrossDaylightSavingTime) {
    const char* before = std::getenv("TZ");
    const std::string saved = before != nullptr ? before : "";
    const QuietHours night{true, minute(22, 0), minute(7, 0)};
    struct Case {
        const char* zone;
        sys_seconds utc;
        int shown;  // the minute the wall clock shows
        bool quiet;
    };
    const Case cases[] = {
        // Berlin springs forward on 28 March 2027 (02:00 CET becomes 03:00 CEST).
        {"Europe/Berlin", sys_days(year(2027) / March / 28) + 0h + 59min, minute(1, 59), true},
        {"Europe/Berlin", sys_days(year(2027) / March / 28) + 4h + 59min, minute(6, 59), true},
        {"Europe/Berlin", sys_days(year(2027) / March / 28) + 5h, minute(7, 0), false},
        // And falls back on 31 October 2027 (03:00 CEST becomes 02:00 CET).
        {"Europe/Berlin", sys_days(year(2027) / October / 31) + 5h + 59min, minute(6, 59), true},
        {"Europe/Berlin", sys_days(year(2027) / October / 31) + 6h, minute(7, 0), false},
        {"Europe/Berlin", sys_days(year(2027) / October / 30) + 20h, minute(22, 0), true},
        // New York springs forward on 14 March 2027 and falls back on 7 November 2027.
        {"America/New_York", sys_days(year(2027) / March / 14) + 10h + 59min, minute(6, 59), true},
        {"America/New_York", sys_days(year(2027) / March / 14) + 11h, minute(7, 0), false},
        {"America/New_York", sys_days(year(2027) / November / 7) + 11h + 59min, minute(6, 59),
         true},
        {"America/New_York", sys_days(year(2027) / November / 7) + 12h, minute(7, 0), false},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        const int shown = platform::local_minute_of_day(c.utc.time_since_epoch().count());
        EXPECT_EQ(shown, c.shown) << c.zone << " " << c.utc.time_since_epoch().count();
        EXPECT_EQ(night.hold_at(shown), c.quiet) << c.zone;
    }
    if (before != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A mute drops a kind at a place, or the place; a snooze drops the alert until it ends or is
// raised; both outlive a restart, and a snooze is forgotten once its alert ends.
TEST(AlertGate, MutesAndSnoozesHoldAcrossARestart) {
    AlertGate gate;
    gate.mute("Berlin", AlertKind::Air);
    gate.mute("Toronto", std::nullopt);
    gate.snooze("gusts", T0 + 1h, severity(Severity::Moderate));
    gate = AlertGate::from_json(std::make_unique<Json>(gate.to_json()).get());
    const auto decide = [&](AlertKind kind, const char* place, const char* id, NoticeGrade g,
                            TimePoint at) {
        return gate.decide(notice(kind, id), place, id, g, at, minute(12, 0));
    };
    EXPECT_EQ(decide(AlertKind::Air, "Berlin", "air", {}, T0), Verdict::Drop);
    EXPECT_EQ(decide(AlertKind::Wind, "Berlin", "wind", {}, T0), Verdict::Tell);
    EXPECT_EQ(decide(AlertKind::Quake, "Toronto", "M5", {}, T0), Verdict::Drop);
    EXPECT_EQ(decide(AlertKind::Warning, "Berlin", "gusts", severity(Severity::Moderate), T0),
              Verdict::Drop);
    // Raised to Severe: told at once, and the snooze is over.
    EXPECT_EQ(decide(AlertKind::Warning, "Berlin", "gusts", severity(Severity::Severe), T0),
              Verdict::Tell);
    EXPECT_EQ(decide(AlertKind::Warning, "Berlin", "gusts", severity(Severity::Moderate), T0),
              Verdict::Tell);
    gate.snooze("frost", T0 + 30min, severity(Severity::Minor));
    EXPECT_EQ(decide(AlertKind::Warning, "Berlin", "frost", severity(Severity::Minor), T0 + 30min),
              Verdict::Tell);  // its time is up
    gate.snooze("fog", T0 + 3h, {});
    gate.keep_only({});
    EXPECT_EQ(decide(AlertKind::Warning, "Berlin", "fog", {}, T0), Verdict::Tell);
    gate.unmute("Berlin", AlertKind::Air);
    EXPECT_EQ(decide(AlertKind::Air, "Berlin", "air", {}, T0), Verdict::Tell);

    // What is damaged, or of a kind this version does not know, is left out.
    const Json damaged = parse_json(R"({"mutes": [{"place": 3}, {"place": "X", "kind": "tide"}],
        "snoozes": [{"identity": "a"}, {"identity": "b", "until": "soon"}]})");
    EXPECT_TRUE(AlertGate::from_json(&damaged).to_json().empty());
}

}  // namespace
}  // namespace nimbrel
