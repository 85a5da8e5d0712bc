// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/alert_news.h"

#include <gtest/gtest.h>

#include "alert_inputs.h"
#include "foundation/json/json.h"

namespace nimbrel {
namespace {

using testing_alerts::BAY;
using testing_alerts::COAST;
using testing_alerts::Inputs;
using testing_alerts::quake_near;
using testing_alerts::severe;

std::vector<std::string> summaries(const std::vector<Notice>& notices) {
    std::vector<std::string> out;
    for (const Notice& n : notices) out.push_back(n.summary);
    return out;
}

// The watched place's alerts in their own words, each told once; what was told outlives a
// restart through its JSON.
TEST(AlertNews, EachAlertToldOnceAcrossRestarts) {
    Inputs in({quake_near({-20, 170}, 6.2, "strong")});
    in.windy(63.0);
    const AlertRules rules;
    AlertNews news;
    const std::vector<Notice> first = news.update(weigh_alerts(in.get(), rules, true));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].summary, "Quake Alert: M6.2 near strong");
    EXPECT_EQ(first[0].thread, "quake");
    ASSERT_TRUE(first[0].event);
    EXPECT_EQ(first[0].event->url, "https://quakes.test/strong");
    EXPECT_EQ(first[1].summary, "Wind Alert: 63.0 km/h");
    EXPECT_EQ(first[1].body, "at Testville");
    EXPECT_TRUE(news.update(weigh_alerts(in.get(), rules, true)).empty());

    AlertNews again = AlertNews::from_json(
        parse_json(write_json(Json(news.to_json()), KeyOrder::Held)).as_object());
    EXPECT_TRUE(again.update(weigh_alerts(in.get(), rules, true)).empty());
    EXPECT_TRUE(AlertNews{}.to_json().empty());
}

// A quake near by that shakes the place is told once, naming both reasons, as is one at a place
// beside the watched one.
TEST(AlertNews, OneEventOneNoticeNamingEveryReason) {
    Inputs in({quake_near(COAST, 5.0, "coast")});
    in.add_place("Point Reyes", COAST);
    AlertRules rules;
    rules.mag_threshold = 9.0;
    rules.nearby = {100, 2.5};
    rules.shaking_level = 4;
    AlertNews news;
    const std::vector<Notice> told = news.update(weigh_alerts(in.get(), rules, true));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].kind, AlertKind::Nearby);
    EXPECT_EQ(told[0].place, 0u);
    EXPECT_EQ(told[0].summary.find("Nearby Quake: M5.0 "), 0u);
    EXPECT_NE(told[0].summary.find(" from SF Bay (Default), shaking "), std::string::npos);
    EXPECT_EQ(told[0].thread, "nearby");
    EXPECT_EQ(told[1].place, 1u);
    EXPECT_EQ(told[1].summary.find("Nearby Quake: M5.0 "), 0u);
    EXPECT_NE(told[1].summary.find(" from Point Reyes, shaking "), std::string::npos);
    EXPECT_EQ(told[1].thread, "place Point Reyes https://quakes.test/coast");
    EXPECT_FALSE(told[1].event);  // "Show" shows what was told of the watched place
}

// A rule the same event meets later tells again in the place of its notice, naming every reason
// so far; another event goes out on its own kind's thread.
TEST(AlertNews, ALaterRuleReplacesTheEventsNotice) {
    Inputs in({quake_near(BAY, 4.8, "bay"), quake_near({37.0, -122.0}, 3.0, "south")});
    AlertRules rules;
    rules.shaking_level = 4;
    AlertNews news;
    std::vector<Notice> told = news.update(weigh_alerts(in.get(), rules, true));
    ASSERT_EQ(
        summaries(told),
        (std::vector<std::string>{"Shaking Alert: VI (strong) expected at SF Bay (Default)"}));
    EXPECT_EQ(told[0].thread, "shaking");

    rules.nearby = {50, 2.5};  // now near by too
    told = news.update(weigh_alerts(in.get(), rules, true));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].summary,
              "Nearby Quake: M4.8 0 km from SF Bay (Default), shaking VI (strong) expected");
    EXPECT_EQ(told[0].thread, "shaking");

    // A wider radius names the weaker event to the south: the nearby thread is its own.
    rules.nearby = {200, 2.9};
    in = Inputs({quake_near({37.0, -122.0}, 3.0, "south")});
    told = news.update(weigh_alerts(in.get(), rules, true));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].thread, "nearby");
}

// Two events of one result that both shake the watched place to the level: each is told, the
// stronger first and in the shaking's place, the other on a thread of its own; neither again.
TEST(AlertNews, EveryEventThatShakesThePlaceIsTold) {
    Inputs in({quake_near({38.0, -122.36}, 5.2, "san-pablo"),
               quake_near({37.82, -122.23}, 4.4, "piedmont")});
    AlertRules rules;
    rules.mag_threshold = 9.0;
    rules.shaking_level = 4;
    AlertNews news;
    const std::vector<Notice> told = news.update(weigh_alerts(in.get(), rules, true));
    ASSERT_EQ(told.size(), 2u) << ::testing::PrintToString(summaries(told));
    EXPECT_EQ(told[0].summary.find("Shaking Alert: "), 0u);
    EXPECT_EQ(told[0].body.find("M5.2 near san-pablo\n"), 0u);
    EXPECT_EQ(told[0].thread, "shaking");
    EXPECT_EQ(told[1].summary.find("Shaking Alert: "), 0u);
    EXPECT_EQ(told[1].body.find("M4.4 near piedmont\n"), 0u);
    EXPECT_EQ(told[1].thread, "shaking https://quakes.test/piedmont");
    EXPECT_TRUE(news.update(weigh_alerts(in.get(), rules, true)).empty());
}

// The watched place's warnings and the spells ahead; a place beside it names itself in each.
TEST(AlertNews, WarningsAndSpellsAtEveryPlace) {
    Inputs in({});
    in.add_place("Zurich", {47.37, 8.54});
    for (PlaceReport& r : in.reports) {
        r.warnings = std::make_shared<const std::vector<OfficialWarning>>(
            std::vector<OfficialWarning>{severe("flood " + r.place.label)});
        r.fresh_warnings = true;
        r.wind_ahead = "Gusts to 70 km/h expected from 09:00 GMT";
        r.fresh_forecast = true;
    }
    const AlertRules rules;
    AlertNews news;
    std::vector<Notice> told = news.update(weigh_alerts(in.get(), rules, false));
    EXPECT_EQ(summaries(told), (std::vector<std::string>{"Strong Wind Ahead", "Flood Warning",
                                                         "Strong Wind Ahead", "Flood Warning"}));
    EXPECT_EQ(told[0].body, "Gusts to 70 km/h expected from 09:00 GMT at SF Bay (Default)");
    EXPECT_EQ(told[1].body, "Rivers rising");
    EXPECT_TRUE(told[1].critical && told[1].thread.empty());
    EXPECT_EQ(told[3].body, "at Zurich: Rivers rising");
    EXPECT_TRUE(news.update(weigh_alerts(in.get(), rules, false)).empty());

    // The spell ends and comes again: told again; a place that leaves the list is forgotten.
    for (PlaceReport& r : in.reports) r.wind_ahead.clear();
    EXPECT_TRUE(news.update(weigh_alerts(in.get(), rules, false)).empty());
    for (PlaceReport& r : in.reports) r.wind_ahead = "Gusts to 60 km/h expected from 10:00 GMT";
    EXPECT_EQ(news.update(weigh_alerts(in.get(), rules, false)).size(), 2u);
    const JsonObject saved = news.to_json();
    ASSERT_NE(saved.find("places"), nullptr);
    in.reports.pop_back();
    in.surveys.pop_back();
    news.update(weigh_alerts(in.get(), rules, false));
    EXPECT_EQ(news.to_json().find("places"), nullptr);
}

// An issuer's warning from the alert server and its update are one notice, the update taking the
// place of the warning it raises; at a place beside the watched one as well.
TEST(AlertNews, AnIssuersUpdateReplacesTheNoticeItUpdates) {
    Inputs in({});
    in.add_place("Berlin", {52.52, 13.405});
    OfficialWarning gusts = severe("gusts");
    gusts.event = "gale-force gusts";
    gusts.severity = Severity::Moderate;
    gusts.source = "alerts.kde.org";
    OfficialWarning raised = gusts;
    raised.id = "gusts raised";
    raised.event = "severe gale-force gusts";
    raised.severity = Severity::Severe;
    raised.message_type = "Update";
    raised.references = {"gusts"};
    const auto hold = [&](const OfficialWarning& w) {
        for (PlaceReport& r : in.reports) {
            r.warnings = std::make_shared<const std::vector<OfficialWarning>>(std::vector{w});
            r.fresh_warnings = true;
        }
    };
    const AlertRules rules;
    AlertNews news;
    hold(gusts);
    const std::vector<Notice> first = news.update(weigh_alerts(in.get(), rules, false));
    hold(raised);
    const std::vector<Notice> then = news.update(weigh_alerts(in.get(), rules, false));
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(then.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(first[i].thread.empty());
        EXPECT_EQ(then[i].thread, first[i].thread) << i;
        EXPECT_EQ(then[i].summary.rfind("severe gale-force gusts", 0), 0u);
    }
    EXPECT_NE(first[0].thread, first[1].thread);
}

// A spell of air or wind ahead at the watched place is told once across restarts, and again
// once it has ended and another comes.
TEST(AlertNews, TheWatchedPlacesSpellIsToldOnceAcrossRestarts) {
    Inputs in({});
    PlaceReport& here = in.reports.front();
    here.air_ahead = "Unhealthy air expected from 05:00 PST (AQI 163)";
    here.fresh_air = true;
    here.wind_ahead = "Gusts to 70 km/h expected from 09:00 GMT";
    here.fresh_forecast = true;
    const AlertRules rules;
    const auto restarted = [](const AlertNews& before) {
        return AlertNews::from_json(
            parse_json(write_json(Json(before.to_json()), KeyOrder::Held)).as_object());
    };
    AlertNews news;
    EXPECT_EQ(summaries(news.update(weigh_alerts(in.get(), rules, false))),
              (std::vector<std::string>{"Strong Wind Ahead", "Air and Sun"}));
    for (int start = 0; start < 3; ++start) {
        news = restarted(news);
        EXPECT_TRUE(news.update(weigh_alerts(in.get(), rules, false)).empty()) << start;
    }
    here.air_ahead.clear();
    news.update(weigh_alerts(in.get(), rules, false));
    news = restarted(news);
    here.air_ahead = "Unhealthy air expected from 06:00 PST (AQI 170)";
    EXPECT_EQ(summaries(news.update(weigh_alerts(in.get(), rules, false))),
              std::vector<std::string>{"Air and Sun"});
}

}  // namespace
}  // namespace nimbrel
