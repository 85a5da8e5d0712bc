// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/settings/settings.h"

#include <gtest/gtest.h>

#include <limits>

#include <map>

#include <cmath>
#include <set>

#include "foundation/overloaded.h"
#include "foundation/text/values.h"

namespace nimbrel {
namespace {

// Checks how stored JSON becomes a Settings value and how that goes back into JSON. The first
// tests take the readers for single values, each with a fallback; the next ones put whole objects
// through load_settings and store_settings, including the rule that some keys are written only
// once they differ from their default. The table tests then walk setting_table, so a new row is
// covered without a new test, and read_group is fed text as a form would supply it. The last test
// tries the separate validity checks at their edges. The helper with builds an object holding a
// single key.
JsonObject with(const char* key, Json value) {
    JsonObject cfg;
    cfg.set(key, std::move(value));
    return cfg;
}

TEST(FractionalSetting, TakesNumbersTextAndTruthValues) {
    // The fallback of -1.0 differs from the results of the readable cases, so a fallback cannot
    // pass for a real 0.0 or 1.0. The BigInt has 401 digits, beyond the range of a double, and so
    // counts as unreadable.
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

TEST(WholeSetting, TakesWholeNumbersCutFractionsAndDigitText) {
    // Fractions are cut toward zero, so -2.9 gives -2 and not -3. Text is stricter than numbers:
    // Json(90.7) is cut to 90, but "12.5" is refused because it is not a whole number. Infinity,
    // 1e300 and the twenty-digit BigInt do not fit in 64 bits and give the fallback.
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

TEST(TextSetting, TakesTextAndThePlainTextOfScalars) {
    // The truth value is spelled "True", with a capital. Null, arrays and objects have no plain
    // text here, so they give the fallback.
    const std::pair<Json, std::string> cases[] = {
        {Json("Oslo"), "Oslo"},       {Json(12), "12"},        {Json(1.5), "1.5"},
        {Json(true), "True"},         {Json(nullptr), "dflt"}, {Json(JsonArray{}), "dflt"},
        {Json(JsonObject{}), "dflt"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(text_setting(with("k", value), "k", "dflt"), expected);
}

// Returns the keys in the order the object holds them, so a comparison also checks the order in
// which they would be written.
std::vector<std::string> keys_of(const JsonObject& cfg) {
    std::vector<std::string> keys;
    for (const auto& member : cfg) keys.push_back(member.first);
    return keys;
}

TEST(LoadSettings, TakesStoredValuesAndDefaultsWhatCannotBeTaken) {
    // Each stored value tries a different rule: "51.5" is text that reads as a number, 90.9 is cut
    // to 90, and -5, "nan" and level 9 are refused in favour of their defaults. The longitude and
    // label are absent and take theirs too.
    JsonObject cfg;
    cfg.set("lat", Json("51.5"));
    cfg.set("refresh_quakes_sec", Json(90.9));
    cfg.set("nearby_radius_km", Json(-5));
    cfg.set("nearby_min_mag", Json("nan"));
    cfg.set("desktop_notifications", Json(false));
    cfg.set("shaking_alert_level", Json(9));
    const Settings s = load_settings(cfg);
    EXPECT_EQ(s.lat, 51.5);
    EXPECT_EQ(s.lon, DEFAULT_LON);
    EXPECT_EQ(s.location_label, DEFAULT_LOCATION_LABEL);
    EXPECT_EQ(s.refresh_quakes_sec, 90);
    EXPECT_EQ(s.nearby_radius_km, DEFAULT_NEARBY_RADIUS_KM);
    EXPECT_EQ(s.nearby_min_mag, DEFAULT_NEARBY_MIN_MAG);
    EXPECT_FALSE(s.desktop_notifications);
    EXPECT_EQ(s.shaking_alert_level, DEFAULT_SHAKING_ALERT_LEVEL);
    // Zero is an accepted level, so it must come back as 0 and not be taken for a missing value.
    cfg.set("shaking_alert_level", Json(0));
    EXPECT_EQ(load_settings(cfg).shaking_alert_level, 0);
}

// A watched place off the globe is not watched: the default place is, label and all.
TEST(LoadSettings, AWatchedPlaceOffTheGlobeGivesTheDefaultPlace) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double lat, lon;
    } off[] = {{nan, 10.0}, {10.0, inf}, {-inf, 0.0}, {90.5, 0.0}, {0.0, -180.5}};
    for (const auto& place : off) {
        JsonObject cfg;
        cfg.set("location_label", Json("Nowhere"));
        cfg.set("lat", Json(place.lat));
        cfg.set("lon", Json(place.lon));
        const Settings s = load_settings(cfg);
        EXPECT_EQ(s.lat, DEFAULT_LAT) << place.lat << " " << place.lon;
        EXPECT_EQ(s.lon, DEFAULT_LON);
        EXPECT_EQ(s.location_label, DEFAULT_LOCATION_LABEL);
    }
    // The limits themselves are on the globe: -90 and 180 are kept.
    JsonObject edge;
    edge.set("lat", Json(-90.0));
    edge.set("lon", Json(180.0));
    EXPECT_EQ(load_settings(edge).lon, 180.0);
}

TEST(StoreSettings, WritesTheFirstSixAndTheOthersOnlyOnceTheyDiffer) {
    JsonObject cfg;
    cfg.set("theme", Json("kept"));
    Settings s;
    store_settings(s, cfg);
    // The unknown key "theme" stays, and in its place; the six keys follow it although the
    // settings are still at their defaults.
    EXPECT_EQ(keys_of(cfg), (std::vector<std::string>{"theme", "location_label", "lat", "lon",
                                                      "refresh_weather_sec", "refresh_quakes_sec",
                                                      "mag_alert_threshold"}));
    s.nearby_radius_km = 300;
    store_settings(s, cfg);
    EXPECT_EQ(cfg.find("nearby_radius_km")->as_double(), 300.0);
    // Changing the radius writes that key alone; its neighbour, still at its default and not yet
    // in the object, stays out.
    EXPECT_EQ(cfg.find("nearby_min_mag"), nullptr);
    // Once written, a key follows the value back to its default.
    s.nearby_radius_km = DEFAULT_NEARBY_RADIUS_KM;
    store_settings(s, cfg);
    // Were a default value skipped here, the object would keep the old 300 and the next load would
    // bring it back.
    EXPECT_EQ(cfg.find("nearby_radius_km")->as_double(), 0.0);

    s.location_label = "Oslo";
    s.desktop_notifications = false;
    s.keep_in_tray = true;
    store_settings(s, cfg);
    const Settings back = load_settings(cfg);
    EXPECT_EQ(back.location_label, "Oslo");
    EXPECT_FALSE(back.desktop_notifications);
    EXPECT_TRUE(back.keep_in_tray);
    // The three changes above must not pull in another optional key that is still at its default.
    EXPECT_EQ(cfg.find("notification_sound"), nullptr);
}

// The feed is kept by its name; what names no feed gives the day's.
TEST(LoadSettings, QuakeFeedByItsName) {
    struct Case {
        Json stored;
        QuakeFeed feed;
    };
    // Names must match exactly: a capital letter, an added ".geojson" or an unknown period gives
    // the default. So does a value that is not text, even the number 2.5 or an array holding a
    // good name.
    const Case cases[] = {
        {Json("2.5_week"), {QuakeLevel::M2_5, QuakePeriod::Week}},
        {Json("significant_month"), {QuakeLevel::Significant, QuakePeriod::Month}},
        {Json("all_hour"), {QuakeLevel::All, QuakePeriod::Hour}},
        {Json("all_day"), DEFAULT_QUAKE_FEED},
        {Json("2.5_year"), DEFAULT_QUAKE_FEED},
        {Json("2.5_Week"), DEFAULT_QUAKE_FEED},
        {Json("2.5_week.geojson"), DEFAULT_QUAKE_FEED},
        {Json(""), DEFAULT_QUAKE_FEED},
        {Json(2.5), DEFAULT_QUAKE_FEED},
        {Json(true), DEFAULT_QUAKE_FEED},
        {Json(nullptr), DEFAULT_QUAKE_FEED},
        {Json(JsonArray{Json("2.5_week")}), DEFAULT_QUAKE_FEED},
    };
    EXPECT_EQ(load_settings({}).quake_feed, DEFAULT_QUAKE_FEED);
    for (const Case& c : cases)
        EXPECT_EQ(load_settings(with("quake_feed", c.stored)).quake_feed, c.feed)
            << plain_text(c.stored);
}

TEST(StoreSettings, QuakeFeedOnlyOnceItIsNotTheDays) {
    JsonObject cfg;
    Settings s;
    store_settings(s, cfg);
    EXPECT_EQ(cfg.find("quake_feed"), nullptr);
    s.quake_feed = {QuakeLevel::M4_5, QuakePeriod::Week};
    store_settings(s, cfg);
    EXPECT_EQ(cfg.find("quake_feed")->as_string(), "4.5_week");
    s.quake_feed = DEFAULT_QUAKE_FEED;
    store_settings(s, cfg);
    // The key is already in the object, so going back to the default is written out as "all_day"
    // instead of being left out as it was at first.
    EXPECT_EQ(cfg.find("quake_feed")->as_string(), "all_day");
}

// Every feed's name reads back as that feed, and the titles name what is chosen.
TEST(QuakeFeedNames, RoundTripAndTitles) {
    std::size_t names = 0;
    for (std::size_t level = 0; level < QUAKE_LEVELS.size(); ++level) {
        for (std::size_t period = 0; period < QUAKE_PERIODS.size(); ++period) {
            // The casts need the enumerators to be numbered from 0 in step with QUAKE_LEVELS and
            // QUAKE_PERIODS.
            const QuakeFeed feed{static_cast<QuakeLevel>(level), static_cast<QuakePeriod>(period)};
            EXPECT_EQ(parse_quake_feed(quake_feed_name(feed)), feed) << quake_feed_name(feed);
            ++names;
        }
    }
    // Five levels by four periods; the count also shows that the loops really ran.
    EXPECT_EQ(names, 20u);
    EXPECT_EQ(quake_feed_name({QuakeLevel::M1, QuakePeriod::Hour}), "1.0_hour");
    // The default feed has a wording of its own, "Last 24h", while the others say "Past". The
    // level is added after the period, except for All, which adds nothing.
    EXPECT_EQ(quake_events_title(DEFAULT_QUAKE_FEED), "Earthquake Events (Last 24h)");
    EXPECT_EQ(quake_events_title({QuakeLevel::M2_5, QuakePeriod::Week}),
              "Earthquake Events (Past 7 Days, M2.5+)");
    EXPECT_EQ(quake_events_title({QuakeLevel::All, QuakePeriod::Month}),
              "Earthquake Events (Past 30 Days)");
    EXPECT_EQ(quake_events_title({QuakeLevel::Significant, QuakePeriod::Day}),
              "Earthquake Events (Past Day, Significant)");
}

// Every row of the table: a value other than its default goes into the file and comes back the
// same; at its default, a row written only once changed leaves the file alone.
TEST(SettingTable, EveryRowRoundTripsAndIsWrittenAsItSays) {
    std::set<std::string_view> keys;
    for (const SettingRow& row : setting_table()) {
        // The insert reports false for a key seen before, so two rows sharing a key are caught
        // here.
        EXPECT_TRUE(keys.insert(row.key).second) << row.key;
        Settings changed;
        // The row's member pointer picks the branch by the type of its field, so a field of a new
        // type will not compile until it gets a branch. Each branch must produce a value that
        // passes the row's own check, or loading would give back the default and the round trip
        // would fail.
        std::visit(Overloaded{
                       [&](double Settings::*f) { changed.*f += 1.5; },
                       [&](std::int64_t Settings::*f) {
                           // A step the row's check takes: some rows take a few values only.
                           for (std::int64_t step : {7, 2, -335, -365})
                               if (passes(row, static_cast<double>(changed.*f + step))) {
                                   // The first step that passes is taken. A field at 365 days, for
                                   // instance, can reach 30 by the step of -335. If no step
                                   // passes, the field stays at its default, and a row written
                                   // only once changed then fails the check for its key below.
                                   changed.*f += step;
                                   break;
                               }
                       },
                       // Still an address, or a time, where the row takes only those.
                       [&](std::string Settings::*f) {
                           // The suffix used for other text would spoil a clock time, so these two
                           // rows get a valid one.
                           if (row.key == "quiet_from" || row.key == "quiet_until")
                               changed.*f = "23:15";
                           else
                               changed.*f += "-and-more";
                       },
                       [&](bool Settings::*f) { changed.*f = !(changed.*f); },
                       [&](QuakeFeed Settings::*f) {
                           changed.*f = {QuakeLevel::M4_5, QuakePeriod::Month};
                       },
                   },
                   row.field);
        JsonObject cfg;
        store_settings(changed, cfg);
        // Stops the test when the key is missing, before the round trip is compared.
        ASSERT_NE(cfg.find(row.key), nullptr) << row.key;
        EXPECT_EQ(setting_json(load_settings(cfg), row), setting_json(changed, row)) << row.key;
        JsonObject untouched;
        store_settings(Settings{}, untouched);
        // With settings at their defaults, the key may appear only if the row is marked
        // Written::Always.
        EXPECT_EQ(untouched.find(row.key) != nullptr, row.written == Written::Always) << row.key;
        // A change of this row alone runs the reactions it names, and only those.
        EXPECT_TRUE(reactions_between(Settings{}, changed) == row.reactions) << row.key;
    }
    // Comparing addresses shows that setting_row returns the table's own row and not a copy, and
    // that this row is the last.
    EXPECT_EQ(&setting_row("archive_keep_days"), &setting_table().back());
    EXPECT_TRUE(reactions_between(Settings{}, Settings{}).empty());
}

// The refresh card's fields as Apply Settings reads them: each number as its kind, checked, the
// first field in table order refused with what its row says; a whole field cut toward zero.
TEST(SettingTable, AGroupIsReadFromItsFieldsOrRefused) {
    struct Case {
        std::map<std::string_view, std::string> fields;
        const char* refused;  // the key of the field refused, or none
    };
    // A set of fields that is accepted as a whole; each failing case below spoils exactly one of
    // them, so the refusal can only come from that field.
    const std::map<std::string_view, std::string> good = {{"refresh_weather_sec", "60.9"},
                                                          {"refresh_quakes_sec", "0"},
                                                          {"mag_alert_threshold", "4.5"},
                                                          {"nearby_radius_km", "200"},
                                                          {"nearby_min_mag", "3"}};
    // Hides the helper of the same name within this test. It changes a copy, so the cases do not
    // affect each other.
    const auto with = [&good](std::string_view key, const char* text) {
        std::map<std::string_view, std::string> fields = good;
        fields[key] = text;
        return fields;
    };
    const Case cases[] = {
        {good, nullptr},
        {with("refresh_quakes_sec", "soon"), "refresh_quakes_sec"},
        {with("mag_alert_threshold", "nan"), "mag_alert_threshold"},
        {with("nearby_radius_km", "-1"), "nearby_radius_km"},
        {with("nearby_min_mag", ""), "nearby_min_mag"},
    };
    for (const Case& c : cases) {
        // read_group asks for the text of each field by key. The map's at throws for an unknown
        // key, so a field added to this group must be added to the good fields too.
        const GroupRead read = read_group(Settings{}, SettingGroup::Refresh,
                                          [&c](std::string_view key) { return c.fields.at(key); });
        // The view's data is compared as a C string, which needs the row's key to end in a null.
        // Two null pointers count as equal, so an accepted group matches a case that expects no
        // refusal.
        const char* refused = read.refused ? read.refused->key.data() : nullptr;
        EXPECT_STREQ(refused, c.refused);
        if (c.refused != nullptr) continue;
        EXPECT_EQ(read.settings.refresh_weather_sec, 60);
        EXPECT_EQ(read.settings.refresh_quakes_sec, 0);
        EXPECT_EQ(read.settings.nearby_radius_km, 200.0);
    }
    // One message speaks for both the radius and the minimum magnitude, so it has to describe the
    // rules of both.
    EXPECT_STREQ(setting_row("nearby_min_mag").refused_text,
                 "The nearby radius must be a number of km, 0 or more, and the nearby minimum "
                 "magnitude a number.");
}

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
    // Zero is accepted but 1 is not, so the levels are not one unbroken range; fractions such as
    // 4.5 are refused as well.
    for (double level : {0.0, 2.0, 8.0}) EXPECT_TRUE(valid_shaking_level(level)) << level;
    for (double level : {1.0, 9.0, 4.5, -2.0, double(NAN)})
        EXPECT_FALSE(valid_shaking_level(level)) << level;
    // A few fixed values are accepted, not a range: 30 passes while 31 does not, and 365 passes
    // while 366 does not.
    for (double days : {0.0, 30.0, 365.0}) EXPECT_TRUE(valid_keep_days(days)) << days;
    for (double days : {1.0, 31.0, -30.0, 366.0, double(NAN)})
        EXPECT_FALSE(valid_keep_days(days)) << days;
    // A port, a path, a local name and a bare IP address are all acceptable as long as the scheme
    // is https.
    for (const char* address : {"https://alerts.kde.org", "https://alerts.example.org:8443/",
                                "https://localhost:1234", "https://10.0.0.2/alerts/v1"})
        EXPECT_TRUE(valid_alert_server(address)) << address;
    // Most of these break a single rule: the scheme, an empty host, a user name, a query, a
    // fragment, a space, a port that is not a short number, or a control character.
    for (const char* address :
         {"", "http://alerts.kde.org", "alerts.kde.org", "https://", "https://:80",
          "https://user@alerts.kde.org", "https://alerts.kde.org/?x=1", "https://alerts.kde.org#a",
          "https://alerts kde.org", "https://alerts.kde.org:http", "https://alerts.kde.org:123456",
          "https://alerts.kde.org/\n", "file:///etc/passwd", "https://alerts\x7f.org"})
        EXPECT_FALSE(valid_alert_server(address)) << address;
    // The result is minutes since midnight: "7:05" is 7 * 60 + 5 = 425, and the largest is 1439
    // for "23:59".
    for (const auto& [text, minute] :
         {std::pair{"22:00", 1320}, {"7:05", 425}, {"00:00", 0}, {"23:59", 1439}})
        EXPECT_EQ(clock_minute(text), minute) << text;
    // The hour may have one digit but the minute needs two, so "7:05" passes and "07:5" does not.
    // Surrounding space is not trimmed here, unlike in whole_setting, so "7:00 " is refused.
    for (const char* text : {"", "24:00", "7:60", "7", "07:5", "007:00", "ab:cd", "-1:00", "7:00 "})
        EXPECT_FALSE(clock_minute(text)) << text;
    // A stored address of another kind gives the default.
    JsonObject cfg;
    cfg.set("alert_server", Json(std::string("http://alerts.example.org")));
    EXPECT_EQ(load_settings(cfg).alert_server, DEFAULT_ALERT_SERVER);
    // The same holds for a time: an hour of 25 cannot be read, so the default start of the quiet
    // hours is used.
    cfg.set("quiet_from", Json(std::string("25:00")));
    EXPECT_EQ(load_settings(cfg).quiet_from, DEFAULT_QUIET_FROM);
}

}  // namespace
}  // namespace nimbrel
