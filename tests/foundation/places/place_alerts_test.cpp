// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/places/place_alerts.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Checks how quakes and official warnings are weighed against one place's alert rules, how the
// result is worded, and which parts of it count as news. The data flows one way: survey_quakes
// looks at the quakes from the place, weigh_place combines that survey with the rules and warnings
// into a PlaceAlert, and the alert then goes to place_alert_text or PlaceNews::update. PlaceNews
// remembers what it has told, so in its test the order of the calls matters and each step builds
// on the ones before.
const TimePoint WHEN{std::chrono::seconds(1714566896)};

// The id goes into both the "near" text and the address, so quakes with different ids can be told
// apart although they share the same time.
QuakeEvent quake(double mag, double lat, double lon, const std::string& id) {
    return QuakeEvent{WHEN, mag, "near " + id, 10.0, lat, lon, "https://quakes.test/" + id};
}

// Only the id "flood" gives a Flood Warning; any other id gives a Wind Advisory. Fields not set
// here keep their defaults.
OfficialWarning warning(const std::string& id, Severity severity) {
    OfficialWarning w;
    w.id = id;
    w.event = id == "flood" ? "Flood Warning" : "Wind Advisory";
    w.severity = severity;
    return w;
}

// A place on the coast, a quake beside it and one far off.
const GeoPoint COAST{38.0, -122.5};
// The near quake is 0.05 degrees of latitude away, about 5.6 km. It must stay first, because a
// test below expects index 0.
const std::vector<QuakeEvent> QUAKES = {quake(5.0, 38.05, -122.5, "near"),
                                        quake(6.0, -20.0, 170.0, "far")};

TEST(PlaceAlerts, EachRuleWeighedAtThePlace) {
    const QuakeSurvey survey = survey_quakes(QUAKES, COAST);
    const std::vector<OfficialWarning> in_force = {warning("flood", Severity::Severe),
                                                   warning("wind", Severity::Minor)};
    struct Case {
        const char* what;
        PlaceRules rules;
        bool nearby, shaking;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"rules off", {{0, 2.5}, SHAKING_ALERT_OFF, Severity::Extreme}, false, false, 0},
        {"nearby within 100 km",
         {{100, 2.5}, SHAKING_ALERT_OFF, Severity::Extreme},
         true,
         false,
         0},
        {"nearby needs M5.5", {{100, 5.5}, SHAKING_ALERT_OFF, Severity::Extreme}, false, false, 0},
        {"shaking IV reached", {{0, 2.5}, 4, Severity::Extreme}, false, true, 0},
        {"shaking X not reached", {{0, 2.5}, 8, Severity::Extreme}, false, false, 0},
        {"warnings from Severe", {{0, 2.5}, SHAKING_ALERT_OFF, Severity::Severe}, false, false, 1},
        {"warnings from Minor", {{0, 2.5}, SHAKING_ALERT_OFF, Severity::Minor}, false, false, 2},
    };
    for (const Case& c : cases) {
        const PlaceAlert alert = weigh_place(QUAKES, survey, COAST, c.rules, in_force);
        EXPECT_EQ(alert.nearby.has_value(), c.nearby) << c.what;
        EXPECT_EQ(alert.shaking.has_value(), c.shaking) << c.what;
        EXPECT_EQ(alert.warnings->size(), c.warnings) << c.what;
        EXPECT_EQ(alert.holds(), c.nearby || c.shaking || c.warnings > 0) << c.what;
        if (alert.nearby) {
            EXPECT_EQ(alert.nearby->index, 0u) << c.what;
        }
    }
}

// The warnings at or above the level: the place's list itself when all of them are, so that a
// weighing copies none.
TEST(PlaceAlerts, WarningsFromTheLevelShareTheList) {
    using List = std::vector<OfficialWarning>;
    const auto mixed = std::make_shared<const List>(
        List{warning("flood", Severity::Extreme), warning("wind", Severity::Minor)});
    EXPECT_EQ(warnings_from_level(mixed, Severity::Minor), mixed);
    const auto grave = warnings_from_level(mixed, Severity::Severe);
    ASSERT_EQ(grave->size(), 1u);
    EXPECT_EQ(grave->front().id, "flood");
    EXPECT_EQ(warnings_from_level(nullptr, Severity::Minor), no_warnings());
    EXPECT_TRUE(PlaceAlert{}.warnings->empty());
}

TEST(PlaceAlerts, TheCardsTexts) {
    const std::vector<OfficialWarning> none;
    const std::vector<OfficialWarning> two = {warning("wind", Severity::Minor),
                                              warning("flood", Severity::Extreme)};
    EXPECT_EQ(place_warnings_text(Coverage::Unknown, nullptr), "--");
    EXPECT_EQ(place_warnings_text(Coverage::NotCovered, nullptr), "not covered");
    EXPECT_EQ(place_warnings_text(Coverage::Covered, &none), "none");
    EXPECT_EQ(place_warnings_text(Coverage::Covered, &two), "2, Extreme");

    EXPECT_EQ(place_shaking_text(nullptr), "--");
    const QuakeSurvey quiet = survey_quakes({quake(2.0, -20.0, 170.0, "far")}, COAST);
    EXPECT_EQ(place_shaking_text(&quiet), "none felt");
    const QuakeSurvey felt = survey_quakes(QUAKES, COAST);
    EXPECT_EQ(place_shaking_text(&felt), intensity_text(strongest_of(felt.felt_here)->intensity));

    const PlaceAlert all = weigh_place(QUAKES, felt, COAST, {{100, 2.5}, 4, Severity::Severe},
                                       {warning("flood", Severity::Severe)});
    const std::string text = place_alert_text(all, QUAKES, DistanceUnit::Miles);
    EXPECT_TRUE(text.starts_with("Shaking ")) << text;
    EXPECT_NE(text.find(" expected · M5.0 3 mi away · Flood Warning"), std::string::npos) << text;
    EXPECT_EQ(place_alert_text(PlaceAlert{}, QUAKES, DistanceUnit::Kilometres), "");
}

// Each quake and warning is told once per place; the same quake at another place is news there;
// a warning that ended and comes back, and a place that left the list, start afresh.
TEST(PlaceAlerts, NewsToldOncePerPlace) {
    const QuakeSurvey survey = survey_quakes(QUAKES, COAST);
    const PlaceRules rules{{100, 2.5}, 4, Severity::Minor};
    const std::vector<OfficialWarning> flood = {warning("flood", Severity::Severe)};
    const PlaceAlert alert = weigh_place(QUAKES, survey, COAST, rules, flood);
    PlaceNews news;

    PlaceNews::News first = news.update("Coast", alert, QUAKES);
    EXPECT_TRUE(first.nearby && !first.shaking.empty());
    ASSERT_EQ(first.warnings.size(), 1u);
    EXPECT_EQ(first.warnings.front()->id, "flood");
    EXPECT_TRUE(news.update("Coast", alert, QUAKES).empty());
    EXPECT_FALSE(news.update("Harbour", alert, QUAKES).empty());

    // The warning ends: told again when it comes back; the quake is not.
    EXPECT_TRUE(
        news.update("Coast", weigh_place(QUAKES, survey, COAST, rules, {}), QUAKES).empty());
    const PlaceNews::News back = news.update("Coast", alert, QUAKES);
    EXPECT_FALSE(back.nearby || !back.shaking.empty());
    EXPECT_EQ(back.warnings.size(), 1u);

    // Wind and air ahead: told once a spell, again once a new spell begins.
    PlaceAlert windy = alert;
    windy.wind_ahead = "Gusts to 70 km/h expected from 09:00 GMT";
    windy.air_ahead = "UV 8 expected from 12:00";
    const PlaceNews::News spell = news.update("Coast", windy, QUAKES);
    EXPECT_TRUE(spell.wind_ahead && spell.air_ahead);
    EXPECT_TRUE(news.update("Coast", windy, QUAKES).empty());
    EXPECT_TRUE(news.update("Coast", alert, QUAKES).empty());
    EXPECT_TRUE(news.update("Coast", windy, QUAKES).wind_ahead);
    EXPECT_NE(place_alert_text(windy, QUAKES, DistanceUnit::Kilometres)
                  .find(" · Gusts to 70 km/h expected from 09:00 GMT · UV 8 expected from 12:00"),
              std::string::npos);

    // Kept across runs: a news list read back tells nothing again; a damaged entry is skipped.
    JsonArray saved = news.to_json();
    saved.emplace_back("not an object");
    const Json file(std::move(saved));
    PlaceNews again = PlaceNews::from_json(&file);
    EXPECT_TRUE(again.update("Coast", windy, QUAKES).empty());
    EXPECT_TRUE(again.update("Harbour", alert, QUAKES).empty());
    EXPECT_TRUE(PlaceNews::from_json(nullptr).to_json().empty());
    // Before a new run has heard the warnings, the forecast and the air there, what was told of
    // them stands: once heard again, nothing is news.
    PlaceAlert unheard = weigh_place(QUAKES, survey, COAST, rules, {});
    unheard.warnings_known = unheard.forecast_known = unheard.air_known = false;
    EXPECT_TRUE(again.update("Coast", unheard, QUAKES).empty());
    EXPECT_TRUE(again.update("Coast", windy, QUAKES).empty());

    news.keep_only({"Harbour"});
    EXPECT_FALSE(news.update("Coast", alert, QUAKES).empty());
    EXPECT_TRUE(news.update("Harbour", alert, QUAKES).empty());
}

}  // namespace
}  // namespace nimbrel
