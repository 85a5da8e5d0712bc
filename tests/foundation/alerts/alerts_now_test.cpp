// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/alerts_now.h"

#include <gtest/gtest.h>

#include "alert_inputs.h"

namespace nimbrel {
namespace {

using testing_alerts::BAY;
using testing_alerts::COAST;
using testing_alerts::Inputs;
using testing_alerts::quake_near;
using testing_alerts::severe;

// The watched place: the ALERTS line as it always was, the shaking rule, and one entry per alert
// in the list, each with its place, kind, level and identity.
TEST(AlertsNow, TheWatchedPlaceWeighsTheLineAndTheShaking) {
    Inputs in({quake_near(BAY, 6.1, "strong"), quake_near({-20, 170}, 7.4, "far")});
    in.windy(63.0);
    AlertRules rules;
    rules.shaking_level = 4;
    const AlertsNow now = weigh_alerts(in.get(), rules, true);
    EXPECT_TRUE(now.line_weighed);
    EXPECT_EQ(now.text,
              "Quake Alert: magnitude \u2265 5.0 detected (max 7.4)  |  Wind Alert: 63.0 km/h");
    EXPECT_EQ(now.reading_label, "Testville");
    ASSERT_TRUE(now.watched.shaking);
    EXPECT_EQ(now.at.front().shaking->index, 0u);

    ASSERT_EQ(now.list.size(), 3u);
    EXPECT_EQ(now.list[0].kind, AlertKind::Quake);
    EXPECT_EQ(now.list[0].level, AlertLevel::Critical);  // M7.4
    EXPECT_EQ(now.list[0].identity, "https://quakes.test/far");
    EXPECT_EQ(now.list[1].kind, AlertKind::Wind);
    EXPECT_EQ(now.list[2].kind, AlertKind::Shaking);
    EXPECT_EQ(now.list[2].identity, "https://quakes.test/strong");
    EXPECT_EQ(now.list[2].text.rfind("Shaking Alert: ", 0), 0u);
    EXPECT_TRUE(marks_the_tray(now, now.places.front()));
}

// What the archive stands in for, and a feed not heard from yet, raise nothing.
TEST(AlertsNow, OnlyThisRunsAnswersAreWeighed) {
    Inputs in({quake_near(BAY, 6.1, "strong")});
    in.windy(63.0);
    in.reports[0].fresh_reading = false;  // the archive's reading
    in.quakes_heard = false;
    AlertRules rules;
    rules.shaking_level = 4;
    const AlertsNow now = weigh_alerts(in.get(), rules, false);
    EXPECT_TRUE(now.text.empty());
    EXPECT_TRUE(now.list.empty());
    EXPECT_FALSE(now.heard.quakes || now.heard.weather);
    EXPECT_TRUE(now.events().empty());
    EXPECT_FALSE(marks_the_tray(now, now.places.front()));
}

// Every rule at a place beside the watched one: the quake rules, the warnings from the level
// chosen, and the wind and the air ahead of this run's answers only.
TEST(AlertsNow, EveryRuleAtEveryPlace) {
    Inputs in({quake_near(COAST, 5.0, "coast")});
    in.add_place("Coast", COAST);
    PlaceReport& coast = in.reports[1];
    coast.warnings = std::make_shared<const std::vector<OfficialWarning>>(
        std::vector<OfficialWarning>{severe("flood")});
    coast.fresh_warnings = true;
    coast.wind_ahead = "Gusts to 70 km/h expected from 03:00 GMT";
    coast.fresh_forecast = true;
    coast.air_ahead = "Unhealthy air expected";  // the archive's air: weighed by no rule
    AlertRules rules;
    rules.nearby = {100, 2.5};
    rules.shaking_level = 4;
    rules.warnings_from = Severity::Severe;
    const AlertsNow now = weigh_alerts(in.get(), rules, false);
    ASSERT_EQ(now.at.size(), 2u);
    const PlaceAlert& at = now.at[1];
    EXPECT_TRUE(at.nearby && at.shaking);
    EXPECT_EQ(at.warnings->size(), 1u);
    EXPECT_EQ(at.wind_ahead, coast.wind_ahead);
    EXPECT_TRUE(at.air_ahead.empty());
    EXPECT_FALSE(at.air_known);
    std::vector<AlertKind> kinds;
    for (const Alert& a : now.list)
        if (a.place == 1) kinds.push_back(a.kind);
    EXPECT_EQ(kinds, (std::vector<AlertKind>{AlertKind::Nearby, AlertKind::Shaking,
                                             AlertKind::Warning, AlertKind::WindAhead}));
    EXPECT_TRUE(marks_the_tray(now, now.places.front()));
    // Weighed for another place: nothing of the watched place's stands for the new one.
    EXPECT_TRUE(shaking_line(now, {"Elsewhere", 0, 0}, rules.unit).empty());
    EXPECT_FALSE(shaking_line(now, now.places.front(), rules.unit).empty());

    // Below the level chosen a warning is no alert; the air no longer asked for is known over.
    rules.warnings_from = Severity::Extreme;
    rules.air_ahead = false;
    const AlertsNow later = weigh_alerts(in.get(), rules, false);
    EXPECT_TRUE(later.at[1].warnings->empty());
    EXPECT_TRUE(later.at[1].air_known);
}

}  // namespace
}  // namespace nimbrel
