/*
 * Checks how quakes and weather become alerts, and how on/off settings are read. The nearby rule
 * is tested alone with a table, each row giving a watched point, a radius with a minimum
 * magnitude, and the quake that should be chosen. The tracker test then feeds the result of
 * evaluate_alerts into one AlertTracker again and again, changing the quakes and the wind between
 * calls. Its steps share that state, so their order matters and none can be moved or removed
 * alone.
 */
#include "foundation/alert_rules.h"

#include <gtest/gtest.h>

#include "foundation/json.h"
#include "foundation/settings.h"
#include "support/sample_records.h"

using namespace nimbrel;
using nimbrel::testing::sample_quake;

namespace {

// The minutes are added to the sample's own time, so a larger value makes a newer quake; without
// one, quakes share the same time.
QuakeEvent quake_at(std::optional<double> mag, double lat, double lon, int minute = 0) {
    QuakeEvent e = sample_quake(mag);
    e.lat = lat;
    e.lon = lon;
    e.time_utc += std::chrono::minutes(minute);
    return e;
}

// One degree of a great circle on a sphere of 6,371.0 km.
constexpr double DEGREE_KM = 111.19492664455873;

TEST(NearbyRule, TableOfCases) {
    const struct {
        const char* what;
        GeoPoint watched;
        NearbyRule rule;
        std::vector<QuakeEvent> quakes;
        // Position in quakes of the expected choice, or nothing if no quake qualifies.
        std::optional<std::size_t> index;
    } cases[] = {
        {"on the edge of the radius", {0, 0}, {DEGREE_KM, 2.5}, {quake_at(3.0, 1, 0)}, 0},
        {"just outside", {0, 0}, {DEGREE_KM - 0.01, 2.5}, {quake_at(3.0, 1, 0)}, std::nullopt},
        {"radius 0 turns it off", {0, 0}, {0, 2.5}, {quake_at(9.0, 0, 0)}, std::nullopt},
        {"below the minimum", {0, 0}, {500, 2.5}, {quake_at(2.4, 0, 1)}, std::nullopt},
        {"at the minimum", {0, 0}, {500, 2.5}, {quake_at(2.5, 0, 1)}, 0},
        {"without a magnitude", {0, 0}, {500, 0.0}, {quake_at(std::nullopt, 0, 1)}, std::nullopt},
        {"the strongest within, not the strongest of all",
         {0, 0},
         {500, 2.5},
         {quake_at(8.0, 40, 40), quake_at(3.0, 1, 1), quake_at(4.0, -2, 0), quake_at(3.5, 0, 2)},
         2},
        {"the first of equals", {0, 0}, {500, 2.5}, {quake_at(4.0, 1, 0), quake_at(4.0, 0, 1)}, 0},
        {"across the date line", {0, 179.5}, {120, 2.5}, {quake_at(3.0, 0, -179.5)}, 0},
        {"at the pole, any longitude", {90, 0}, {120, 2.5}, {quake_at(3.0, 89, 135)}, 0},
        {"over the south pole", {-89.5, 10}, {120, 2.5}, {quake_at(3.0, -89.5, -170)}, 0},
    };
    for (const auto& c : cases) {
        const auto found = strongest_nearby(c.quakes, c.watched, c.rule);
        ASSERT_EQ(found.has_value(), c.index.has_value()) << c.what;
        if (found) {
            EXPECT_EQ(found->index, *c.index) << c.what;
            const QuakeEvent& e = c.quakes[*c.index];
            EXPECT_DOUBLE_EQ(found->distance_km, great_circle_km(c.watched, {e.lat, e.lon}));
        }
    }
}

TEST(AlertTracker, TellsStartsAndWorseningOnce) {
    AlertTracker tracker;
    const GeoPoint home{0, 0};
    const NearbyRule rule{500, 2.5};
    std::vector<QuakeEvent> quakes = {quake_at(5.5, 40, 40)};
    WeatherSnapshot weather = nimbrel::testing::sample_weather(10.0, 20.0);
    // Captures by reference, so each call sees the quakes and weather as changed just before it.
    auto step = [&] {
        return tracker.update(evaluate_alerts(quakes, weather, 5.0, home, rule), quakes);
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
    // Removes the 3.0 quake and leaves the 2.8 one, which is five minutes newer than the one
    // already told and so counts as news despite being weaker.
    quakes.erase(quakes.end() - 2);                // the strongest nearby leaves the day
    EXPECT_EQ(step(), std::vector<K>{K::Nearby});  // now named: one newer than the one told
    EXPECT_EQ(step(), std::vector<K>{});
    // Ends all three alerts at once, so the tracker must forget what it told.
    quakes = {quake_at(4.0, 40, 40)};
    weather.windspeed_kmh = 10.0;
    EXPECT_EQ(step(), std::vector<K>{});  // all over
    quakes = {quake_at(5.0, 40, 40), quake_at(3.0, 1, 1)};
    weather.windspeed_kmh = 55.0;
    // The nearby quake is older than the last one told, yet it is news because the alert had ended
    // in between.
    EXPECT_EQ(step(), (std::vector<K>{K::Quake, K::Wind, K::Nearby}));  // back again: news
}

TEST(Settings, FlagsTakeOnlyTrueAndFalse) {
    const JsonObject cfg =
        parse_json(R"({"a": false, "b": true, "c": 0, "d": "false", "e": null})").as_object();
    EXPECT_FALSE(flag_setting(cfg, "a", true));
    EXPECT_TRUE(flag_setting(cfg, "b", false));
    // Each key is read with both defaults, since a single one could agree with a wrongly converted
    // value: 0 read as false would pass unnoticed with a default of false.
    for (const char* key : {"c", "d", "e", "missing"}) {
        EXPECT_TRUE(flag_setting(cfg, key, true)) << key;
        EXPECT_FALSE(flag_setting(cfg, key, false)) << key;
    }
}

}  // namespace
