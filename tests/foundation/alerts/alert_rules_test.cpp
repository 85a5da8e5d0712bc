// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/alert_rules.h"

#include <gtest/gtest.h>

#include "foundation/json/json.h"
#include "foundation/settings/settings.h"
#include "support/sample_records.h"

using namespace nimbrel;
using nimbrel::testing::sample_quake;

namespace {

QuakeEvent quake_at(std::optional<double> mag, double lat, double lon, int minute = 0) {
    QuakeEvent e = sample_quake(mag);
    e.lat = lat;
    e.lon = lon;
    e.time_utc += std::chrono::minutes(minute);
    e.url = "https://quakes.test/" + std::to_string(lat) + "," + std::to_string(lon) + "+" +
            std::to_string(minute);
    return e;
}

// One degree of a great circle on a sphere of 6,371.0 km.
constexpr double DEGREE_KM = 111.19492664455873;

TEST(NearbyRule, TableOfCases) {
    // Distances written out from the haversine formula on a sphere of 6,371.0 km.
    const struct {
        const char* what;
        GeoPoint watched;
        NearbyRule rule;
        std::vector<QuakeEvent> quakes;
        std::optional<std::size_t> index;
        double km = 0;
    } cases[] = {
        {"on the edge of the radius",
         {0, 0},
         {DEGREE_KM, 2.5},
         {quake_at(3.0, 1, 0)},
         0,
         DEGREE_KM},
        {"just outside", {0, 0}, {DEGREE_KM - 0.01, 2.5}, {quake_at(3.0, 1, 0)}, std::nullopt},
        {"radius 0 turns it off", {0, 0}, {0, 2.5}, {quake_at(9.0, 0, 0)}, std::nullopt},
        {"below the minimum", {0, 0}, {500, 2.5}, {quake_at(2.4, 0, 1)}, std::nullopt},
        {"at the minimum", {0, 0}, {500, 2.5}, {quake_at(2.5, 0, 1)}, 0, 111.194927},
        {"without a magnitude", {0, 0}, {500, 0.0}, {quake_at(std::nullopt, 0, 1)}, std::nullopt},
        {"the strongest within, not the strongest of all",
         {0, 0},
         {500, 2.5},
         {quake_at(8.0, 40, 40), quake_at(3.0, 1, 1), quake_at(4.0, -2, 0), quake_at(3.5, 0, 2)},
         2,
         222.389853},
        {"the first of equals",
         {0, 0},
         {500, 2.5},
         {quake_at(4.0, 1, 0), quake_at(4.0, 0, 1)},
         0,
         111.194927},
        {"across the date line", {0, 179.5}, {120, 2.5}, {quake_at(3.0, 0, -179.5)}, 0, 111.194927},
        {"at the pole, any longitude",
         {90, 0},
         {120, 2.5},
         {quake_at(3.0, 89, 135)},
         0,
         111.194927},
        {"over the south pole",
         {-89.5, 10},
         {120, 2.5},
         {quake_at(3.0, -89.5, -170)},
         0,
         111.194927},
    };
    for (const auto& c : cases) {
        const auto found = strongest_nearby(c.quakes, c.watched, c.rule);
        ASSERT_EQ(found.has_value(), c.index.has_value()) << c.what;
        if (found) {
            EXPECT_EQ(found->index, *c.index) << c.what;
            EXPECT_NEAR(found->distance_km, c.km, 1e-6) << c.what;
        }
    }
}

TEST(AlertTracker, TellsStartsAndWorseningOnce) {
    AlertTracker tracker;
    const GeoPoint home{0, 0};
    const NearbyRule rule{500, 2.5};
    std::vector<QuakeEvent> quakes = {quake_at(5.5, 40, 40)};
    WeatherSnapshot weather = nimbrel::testing::sample_weather(10.0, 20.0);
    auto step = [&] {
        return tracker.update(evaluate_alerts(quakes, weather, 5.0, home, rule), quakes,
                              {home, rule});
    };
    using K = AlertKind;
    EXPECT_EQ(step(), std::vector<K>{K::Quake});  // starts
    EXPECT_EQ(step(), std::vector<K>{});          // holds on unchanged
    quakes.push_back(quake_at(5.4, 41, 41));
    EXPECT_EQ(step(), std::vector<K>{});  // a weaker one is no news
    quakes.push_back(quake_at(6.1, 42, 42));
    EXPECT_EQ(step(), std::vector<K>{K::Quake});  // the largest rises
    weather.windspeed_kmh = 50.0;
    EXPECT_EQ(step(), std::vector<K>{K::Wind});
    weather.windspeed_kmh = 72.0;
    EXPECT_EQ(step(), std::vector<K>{});  // only the start of wind is news
    quakes.push_back(quake_at(3.0, 1, 1, 5));
    EXPECT_EQ(step(), std::vector<K>{K::Nearby});
    EXPECT_EQ(step(), std::vector<K>{});
    quakes.push_back(quake_at(2.8, 0, 2, 10));
    EXPECT_EQ(step(), std::vector<K>{});           // a weaker one: the alert still names the same
    quakes.erase(quakes.end() - 2);                // the strongest nearby leaves the day
    EXPECT_EQ(step(), std::vector<K>{K::Nearby});  // now named: one not told before
    EXPECT_EQ(step(), std::vector<K>{});
    quakes = {quake_at(4.0, 40, 40)};
    weather.windspeed_kmh = 10.0;
    EXPECT_EQ(step(), std::vector<K>{});  // all over
    quakes = {quake_at(5.0, 40, 40), quake_at(3.0, 1, 1)};
    weather.windspeed_kmh = 55.0;
    EXPECT_EQ(step(), (std::vector<K>{K::Quake, K::Wind, K::Nearby}));  // back again: news
    quakes.push_back(quake_at(2.9, 0, 1, 5));
    EXPECT_EQ(step(), std::vector<K>{});  // the strongest nearby is told already
    quakes = {quake_at(5.0, 40, 40), quake_at(2.8, 0, 2, 10)};
    EXPECT_EQ(step(), std::vector<K>{});  // named now, but told before the alert stopped
}

TEST(AlertTracker, AnotherPlaceOrRuleTellsTheNearbyQuakeAfresh) {
    // Told of an M5.0 at one place; the next place has its own, weaker and older one.
    AlertTracker tracker;
    const NearbyRule rule{300, 2.5};
    const std::vector<QuakeEvent> quakes = {quake_at(5.0, -3.3, 128.9, 30),
                                            quake_at(4.8, 43.0, 13.0, 0)};
    auto step = [&](GeoPoint place, NearbyRule r) {
        return tracker.update(evaluate_alerts(quakes, std::nullopt, 9.0, place, r), quakes,
                              {place, r});
    };
    using K = AlertKind;
    const GeoPoint amahai{-3.3, 128.9}, pieve_torina{43.0, 13.1};
    EXPECT_EQ(step(amahai, rule), std::vector<K>{K::Nearby});
    EXPECT_EQ(step(pieve_torina, rule), std::vector<K>{K::Nearby});
    EXPECT_EQ(step(pieve_torina, rule), std::vector<K>{});
    EXPECT_EQ(step(pieve_torina, {400, 2.5}), std::vector<K>{K::Nearby});  // a wider radius
    EXPECT_EQ(step(pieve_torina, {400, 3.0}), std::vector<K>{K::Nearby});  // another minimum
    EXPECT_EQ(step(amahai, {400, 3.0}), std::vector<K>{K::Nearby});        // and back
}

TEST(AlertTracker, WhatWasToldOutlivesARestart) {
    const GeoPoint home{0, 0};
    const NearbyRule rule{500, 2.5};
    const std::vector<QuakeEvent> quakes = {quake_at(6.0, 40, 40), quake_at(3.0, 1, 1)};
    const WeatherSnapshot windy = nimbrel::testing::sample_weather(10.0, 60.0);
    const AlertState state = evaluate_alerts(quakes, windy, 5.0, home, rule);
    using K = AlertKind;
    AlertTracker first;
    ASSERT_EQ(first.update(state, quakes, {home, rule}),
              (std::vector<K>{K::Quake, K::Wind, K::Nearby}));

    // Written as JSON text and read back, as between two runs.
    const std::string saved = write_json(Json(first.to_json()), KeyOrder::Held);
    AlertTracker again = AlertTracker::from_json(parse_json(saved).as_object());
    // The weather comes first: the quake alerts are not known yet and stay told.
    const AlertState weather_only = evaluate_alerts({}, windy, 5.0, home, rule);
    EXPECT_EQ(again.update(weather_only, {}, {home, rule}, {false, true}), std::vector<K>{});
    EXPECT_EQ(again.update(state, quakes, {home, rule}), std::vector<K>{});
    // Something new is still news.
    std::vector<QuakeEvent> more = quakes;
    more.push_back(quake_at(6.5, 1, 0));
    EXPECT_EQ(again.update(evaluate_alerts(more, windy, 5.0, home, rule), more, {home, rule}),
              (std::vector<K>{K::Quake, K::Nearby}));

    // A damaged or foreign state is "nothing told yet".
    const char* damaged[] = {
        R"({})",
        R"({"quake_max": "6.0", "wind": 1, "nearby": []})",
        R"({"quake_max": null, "wind": "yes", "nearby": {"lat": 0, "lon": 0}})",
        R"({"nearby": {"lat": 0, "lon": 0, "radius_km": 500, "min_magnitude": 2.5, "told": 7}})",
    };
    for (const char* text : damaged) {
        AlertTracker fresh = AlertTracker::from_json(parse_json(text).as_object());
        EXPECT_EQ(fresh.update(state, quakes, {home, rule}),
                  (std::vector<K>{K::Quake, K::Wind, K::Nearby}))
            << text;
    }
    // Told under another rule: the nearby quake is news again.
    AlertTracker moved = AlertTracker::from_json(parse_json(saved).as_object());
    EXPECT_EQ(moved.update(state, quakes, {home, {600, 2.5}}), std::vector<K>{K::Nearby});
}

// The shaking alert: each event that reaches the level at the place is told once, the strongest
// of those new at one time named; another place or level starts afresh; a restart tells nothing
// again.
TEST(AlertTracker, ShakingIsToldOncePerEventAndAfreshForAnotherPlaceOrLevel) {
    const GeoPoint home{0, 0}, away{30, 30};
    // An M5.0 felt as VI just by, an M4.5 as V, an M3.0 as IV a little way off; one far away.
    const std::vector<QuakeEvent> quakes = {quake_at(5.0, 0.05, 0, 3), quake_at(4.5, 0.1, 0, 2),
                                            quake_at(3.0, 0.05, 0.05, 1), quake_at(6.0, -40, 100)};
    using K = AlertKind;
    AlertTracker tracker;
    auto step = [&](const std::vector<QuakeEvent>& list, GeoPoint place, int level) {
        const AlertState state = evaluate_alerts(list, std::nullopt, 9.0, place, {}, level);
        return tracker.update(state, list, {place, {}}, {}, {place, level});
    };
    const AlertState v = evaluate_alerts(quakes, std::nullopt, 9.0, home, {}, 5);
    ASSERT_EQ(v.shaking_reached.size(), 2u);
    EXPECT_EQ(v.shaking->index, 0u);
    EXPECT_EQ(intensity_level(v.shaking->intensity), 6);
    EXPECT_TRUE(evaluate_alerts(quakes, std::nullopt, 9.0, home, {}, 0).shaking_reached.empty());

    // The weaker first, then the stronger: each is news once, and names itself.
    const std::vector<QuakeEvent> first = {quakes[1], quakes[3]};
    EXPECT_EQ(step(first, home, 5), std::vector<K>{K::Shaking});
    EXPECT_EQ(tracker.shaking_news().front().index, 0u);
    EXPECT_EQ(step(first, home, 5), std::vector<K>{});
    EXPECT_TRUE(tracker.shaking_news().empty());
    EXPECT_EQ(step(quakes, home, 5), std::vector<K>{K::Shaking});
    EXPECT_EQ(tracker.shaking_news().front().index, 0u);
    EXPECT_EQ(step(quakes, home, 5), std::vector<K>{});
    // A lower level: every event that reaches it is told again, the strongest first.
    EXPECT_EQ(step(quakes, home, 4), std::vector<K>{K::Shaking});
    ASSERT_EQ(tracker.shaking_news().size(),
              evaluate_alerts(quakes, std::nullopt, 9.0, home, {}, 4).shaking_reached.size());
    ASSERT_GE(tracker.shaking_news().size(), 2u);
    EXPECT_EQ(tracker.shaking_news()[0].index, 0u);
    EXPECT_EQ(tracker.shaking_news()[1].index, 1u);
    EXPECT_EQ(step(quakes, away, 4), std::vector<K>{});  // nothing is felt there
    EXPECT_EQ(step(quakes, home, 0), std::vector<K>{});  // off

    // Across a restart nothing is told again; a damaged record tells afresh.
    ASSERT_EQ(step(quakes, home, 4), std::vector<K>{K::Shaking});
    const std::string saved = write_json(Json(tracker.to_json()), KeyOrder::Held);
    AlertTracker again = AlertTracker::from_json(parse_json(saved).as_object());
    const AlertState state = evaluate_alerts(quakes, std::nullopt, 9.0, home, {}, 4);
    EXPECT_EQ(again.update(state, quakes, {home, {}}, {}, {home, 4}), std::vector<K>{});
    for (const char* damaged : {R"({"shaking": {"lat": 0, "lon": 0, "level": 4, "told": "x"}})",
                                R"({"shaking": {"lat": 0, "lon": 0, "level": 11, "told": []}})",
                                R"({"shaking": [1, 2]})"}) {
        AlertTracker fresh = AlertTracker::from_json(parse_json(damaged).as_object());
        EXPECT_EQ(fresh.update(state, quakes, {home, {}}, {}, {home, 4}),
                  std::vector<K>{K::Shaking})
            << damaged;
    }
    // Until a quake result is heard, nothing is weighed as news.
    AlertTracker unheard;
    EXPECT_EQ(unheard.update(state, quakes, {home, {}}, {false, true}, {home, 4}),
              std::vector<K>{});
}

TEST(Settings, FlagsTakeOnlyTrueAndFalse) {
    const JsonObject cfg =
        parse_json(R"({"a": false, "b": true, "c": 0, "d": "false", "e": null})").as_object();
    EXPECT_FALSE(flag_setting(cfg, "a", true));
    EXPECT_TRUE(flag_setting(cfg, "b", false));
    for (const char* key : {"c", "d", "e", "missing"}) {
        EXPECT_TRUE(flag_setting(cfg, key, true)) << key;
        EXPECT_FALSE(flag_setting(cfg, key, false)) << key;
    }
}

}  // namespace
