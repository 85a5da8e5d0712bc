// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nimbrel {
namespace {

// Checks reading settings out of a JSON object and writing them back. The helper here wraps one
// value under one key for the tests of the single-key readers. The load and store tests then work
// on fuller objects, where a value that cannot be used becomes that field's default, and the range
// checks are tried directly at the end.
JsonObject with(const char* key, Json value) {
    JsonObject cfg;
    cfg.set(key, std::move(value));
    return cfg;
}

// Truth values count as 1 and 0, and text may have spaces around it. An integer too large for a
// double gives the default, as null, arrays and objects do.
TEST(FractionalSetting, TakesNumbersTextAndTruthValues) {
    const std::pair<Json, double> cases[] = {
        {Json(38), 38.0},           {Json(12.5), 12.5},
        {Json(" 7.25 "), 7.25},     {Json(true), 1.0},
        {Json(false), 0.0},         {Json(nullptr), -1.0},
        {Json("north"), -1.0},      {Json(JsonArray{}), -1.0},
        {Json(JsonObject{}), -1.0}, {Json(BigInt{"1" + std::string(400, '0')}), -1.0},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(fractional_setting(with("k", value), "k", -1.0), expected);
    EXPECT_EQ(fractional_setting({}, "k", 5.0), 5.0);
}

// A number loses its fraction toward zero, but text must already be whole: 90.7 gives 90 while
// "12.5" gives the default.
TEST(WholeSetting, TakesWholeNumbersCutFractionsAndDigitText) {
    const std::pair<Json, std::int64_t> cases[] = {
        {Json(120), 120},     {Json(90.7), 90},        {Json(-2.9), -2},
        {Json(" -15 "), -15}, {Json("+30"), 30},       {Json(true), 1},
        {Json(false), 0},     {Json("12.5"), -1},      {Json("abc"), -1},
        {Json(nullptr), -1},  {Json(JsonArray{}), -1}, {Json(INFINITY), -1},
        {Json(NAN), -1},      {Json(1e300), -1},       {Json(BigInt{"99999999999999999999"}), -1},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(whole_setting(with("k", value), "k", -1), expected);
}

// A truth value becomes "True" with a capital, and only null and containers fall back.
TEST(TextSetting, TakesTextAndThePlainTextOfScalars) {
    const std::pair<Json, std::string> cases[] = {
        {Json("Oslo"), "Oslo"},       {Json(12), "12"},        {Json(1.5), "1.5"},
        {Json(true), "True"},         {Json(nullptr), "dflt"}, {Json(JsonArray{}), "dflt"},
        {Json(JsonObject{}), "dflt"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(text_setting(with("k", value), "k", "dflt"), expected);
}

// The order of iteration is kept, so the store test can check positions too.
std::vector<std::string> keys_of(const JsonObject& cfg) {
    std::vector<std::string> keys;
    for (const auto& member : cfg) keys.push_back(member.first);
    return keys;
}

TEST(LoadSettings, TakesStoredValuesAndDefaultsWhatCannotBeTaken) {
    JsonObject cfg;
    cfg.set("lat", Json("51.5"));
    cfg.set("refresh_quakes_sec", Json(90.9));
    // Negative radii are refused even though the value converts, so the default is expected below.
    cfg.set("nearby_radius_km", Json(-5));
    cfg.set("nearby_min_mag", Json("nan"));
    cfg.set("desktop_notifications", Json(false));
    const Settings s = load_settings(cfg);
    EXPECT_EQ(s.lat, 51.5);
    EXPECT_EQ(s.lon, DEFAULT_LON);
    EXPECT_EQ(s.location_label, DEFAULT_LOCATION_LABEL);
    EXPECT_EQ(s.refresh_quakes_sec, 90);
    EXPECT_EQ(s.nearby_radius_km, DEFAULT_NEARBY_RADIUS_KM);
    EXPECT_EQ(s.nearby_min_mag, DEFAULT_NEARBY_MIN_MAG);
    EXPECT_FALSE(s.desktop_notifications);
}

// Six keys are written even at their defaults, after the unrelated "theme", which has to stay
// untouched and first.
TEST(StoreSettings, WritesTheFirstSixAndTheOthersOnlyOnceTheyDiffer) {
    JsonObject cfg;
    cfg.set("theme", Json("kept"));
    Settings s;
    store_settings(s, cfg);
    EXPECT_EQ(keys_of(cfg), (std::vector<std::string>{"theme", "location_label", "lat", "lon",
                                                      "refresh_weather_sec", "refresh_quakes_sec",
                                                      "mag_alert_threshold"}));
    s.nearby_radius_km = 300;
    store_settings(s, cfg);
    EXPECT_EQ(cfg.find("nearby_radius_km")->as_double(), 300.0);
    // Storing a changed radius must not drag in other fields that are still at their defaults.
    EXPECT_EQ(cfg.find("nearby_min_mag"), nullptr);
    // Once written, a key follows the value back to its default.
    s.nearby_radius_km = DEFAULT_NEARBY_RADIUS_KM;
    store_settings(s, cfg);
    // The key is rewritten, not left at 300, which would otherwise be loaded again.
    EXPECT_EQ(cfg.find("nearby_radius_km")->as_double(), 0.0);

    s.location_label = "Oslo";
    s.desktop_notifications = false;
    store_settings(s, cfg);
    const Settings back = load_settings(cfg);
    EXPECT_EQ(back.location_label, "Oslo");
    EXPECT_FALSE(back.desktop_notifications);
}

// Both ends of the coordinate range are valid, and a radius of 0 is too. NaN fails every ordered
// comparison, so the checks have to be phrased to refuse it.
TEST(SettingChecks, RefuseOutOfRangeAndNotANumber) {
    EXPECT_TRUE(valid_coordinates(-90, 180));
    EXPECT_FALSE(valid_coordinates(90.5, 0));
    EXPECT_FALSE(valid_coordinates(0, -180.5));
    EXPECT_FALSE(valid_coordinates(NAN, 0));
    EXPECT_TRUE(valid_nearby_radius(0));
    EXPECT_FALSE(valid_nearby_radius(-1));
    EXPECT_FALSE(valid_nearby_radius(INFINITY));
    EXPECT_FALSE(valid_nearby_radius(NAN));
    EXPECT_FALSE(valid_magnitude(NAN));
}

}  // namespace
}  // namespace nimbrel
