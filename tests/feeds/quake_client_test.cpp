// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/quake_client.h"

#include <gtest/gtest.h>

#include "foundation/text/values.h"
#include "support/fixtures.h"

namespace nimbrel {
namespace {

// Checks how an earthquake feed becomes a list of events: which shapes give nothing, which drop
// one feature, which fail the whole fetch, and how each field is converted or left absent. The
// helpers build JSON text around the part under test, and that text goes through parse_json and
// quakes_from_feed, so the parser's leniency is exercised too. Events come back newest first, so
// the indexes used in the checks follow the times given, not the order in the text. The last but
// one test runs the same path on a stored day of real data.
std::vector<QuakeEvent> convert(const std::string& features) {
    return quakes_from_feed(parse_json(R"({"features": )" + features + "}"));
}

// One feature with the given properties and coordinates texts.
std::string feature(const std::string& properties, const std::string& coordinates = "[1, 2, 3]") {
    // Both arguments are pasted in as raw JSON, so a string value must bring its own quotes. The
    // default coordinates read as longitude 1, latitude 2 and depth 3.
    return R"({"properties": )" + properties + R"(, "geometry": {"coordinates": )" + coordinates +
           "}}";
}

TEST(QuakeFeed, ShapesThatGiveNoEvents) {
    // A root that is not an object, a missing list, and a string or object in the list's place all
    // count as a feed without quakes, not as an error.
    for (const char* feed : {R"({"features": []})", "[1, 2]", "{}", R"({"features": "abc"})",
                             R"({"features": {"a": 1}})", "null", "\"text\""})
        EXPECT_TRUE(quakes_from_feed(parse_json(feed)).empty()) << feed;
    // A key that is present but holds null, a number or a boolean is an error, so {"features":
    // null} throws where {} gives an empty list.
    for (const char* feed : {R"({"features": null})", R"({"features": 3})", R"({"features": true})",
                             R"({"features": 1.5})"})
        EXPECT_THROW(quakes_from_feed(parse_json(feed)), QuakeFeedError) << feed;
}

TEST(QuakeFeed, SkippedFeaturesVersusFailedFetch) {
    // These lack a usable geometry, which needs a list of at least three coordinates, or lack a
    // time. The geometry decides first: null properties beside a null geometry are skipped, while
    // null properties beside good coordinates are among the failing cases below. Properties
    // missing altogether are skipped even with good coordinates.
    const char* skipped[] = {
        "1",
        "null",
        R"({"properties": {"time": 1}, "geometry": null})",
        R"({"properties": {"time": 1}})",
        R"({"properties": {"time": 1}, "geometry": {"coordinates": [1, 2]}})",
        R"({"properties": {"time": 1}, "geometry": {"coordinates": "1,2,3"}})",
        R"({"properties": {"time": 1}, "geometry": {}})",
        R"({"properties": null, "geometry": null})",
        R"({"properties": {"time": null}, "geometry": {"coordinates": [1, 2, 3]}})",
        R"({"properties": {}, "geometry": {"coordinates": [1, 2, 3]}})",
        R"({"geometry": {"coordinates": [1, 2, 3]}})",
    };
    for (const char* f : skipped) EXPECT_TRUE(convert(std::string("[") + f + "]").empty()) << f;

    // Here the geometry is good, but the properties are not an object or the time is present and
    // unusable. That fails the fetch, unlike a null or missing time. The value 253402300800000 is
    // one above the largest time accepted in TimesBecomeMilliseconds.
    const std::string failing[] = {
        feature("null"),
        feature("[1]"),
        feature("\"props\""),
        feature(R"({"time": "soon"})"),
        feature(R"({"time": "1.5"})"),
        feature(R"({"time": NaN})"),
        feature(R"({"time": Infinity})"),
        feature(R"({"time": [1]})"),
        feature(R"({"time": {}})"),
        feature(R"({"time": 1e300})"),
        feature(R"({"time": 99999999999999999999})"),
        feature(R"({"time": 253402300800000})"),
        feature(R"({"time": -62135596800001})"),
    };
    // A valid feature stands ahead of the bad one to show that the throw discards events already
    // readable, instead of returning the good part.
    for (const std::string& f : failing)
        EXPECT_THROW(convert("[" + feature(R"({"time": 5})") + ", " + f + "]"), QuakeFeedError)
            << f;
}

TEST(QuakeFeed, TimesBecomeMilliseconds) {
    // Fractions are cut toward zero, so -1.9 gives -1 where rounding down would give -2. Booleans
    // count as 1 and 0. Quoted whole numbers may have spaces around them and a sign, but a quoted
    // fraction such as "1.5" fails the fetch.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"1500", 1500}, {"1.9", 1},    {"-1.9", -1},
        {"true", 1},    {"false", 0},  {"\" 42 \"", 42},
        {"\"-7\"", -7}, {"\"+8\"", 8}, {"253402300799999", 253402300799999},
    };
    for (const auto& [time, ms] : cases) {
        auto events = convert("[" + feature(std::string(R"({"time": )") + time + "}") + "]");
        ASSERT_EQ(events.size(), 1u) << time;
        EXPECT_EQ(events[0].time_utc, TimePoint(std::chrono::milliseconds(ms))) << time;
    }
    // 1500 ms prints as second 01, so the text form drops the half second and does not round up to
    // 02.
    auto events = convert("[" + feature(R"({"time": 1500})") + "]");
    EXPECT_EQ(fmt_ts(events[0].time_utc), "1970-01-01 00:00:01 UTC");
}

TEST(QuakeFeed, FieldRules) {
    struct Case {
        std::string properties;
        std::string coordinates;
        std::optional<double> mag;
        std::string place;
        std::optional<double> depth;
        double lat;
        double lon;
        std::string url;
    };
    // Coordinates come as longitude, latitude, depth, so [10.5, -20.25, 7, 99] gives lon 10.5, lat
    // -20.25 and depth 7, and the fourth number is ignored. An unreadable longitude or latitude
    // becomes 0.0, while an unreadable magnitude or depth stays absent. Numbers in quotes are
    // read. An empty, null, zero or false text falls back to "Unknown" for the place and to
    // nothing for the url, but 12.5 becomes the text "12.5".
    const Case cases[] = {
        {R"({"time": 1, "mag": 4.5, "place": "Here", "url": "u"})", "[10.5, -20.25, 7, 99]", 4.5,
         "Here", 7.0, -20.25, 10.5, "u"},
        {R"({"time": 1, "mag": null, "place": null, "url": null})", "[null, null, null]",
         std::nullopt, "Unknown", std::nullopt, 0.0, 0.0, ""},
        {R"({"time": 1, "mag": "3.25", "place": "", "url": ""})", "[\"1.5\", \"x\", \"2\"]", 3.25,
         "Unknown", 2.0, 0.0, 1.5, ""},
        {R"({"time": 1, "mag": "big", "place": 0, "url": false})", "[1, 2, \"deep\"]", std::nullopt,
         "Unknown", std::nullopt, 2.0, 1.0, ""},
        {R"({"time": 1, "mag": 5, "place": 12.5, "url": 7})", "[1, 2, 3]", 5.0, "12.5", 3.0, 2.0,
         1.0, "7"},
        {R"({"time": 1, "place": [], "url": {}})", "[1, 2, 3]", std::nullopt, "Unknown", 3.0, 2.0,
         1.0, ""},
    };
    for (const Case& c : cases) {
        auto events = convert("[" + feature(c.properties, c.coordinates) + "]");
        // ASSERT leaves the test at once, because events[0] on an empty vector would be undefined
        // behaviour.
        ASSERT_EQ(events.size(), 1u) << c.properties;
        const QuakeEvent& e = events[0];
        // An empty optional equals only another empty one, so a 0.0 put in for an unknown
        // magnitude would fail here.
        EXPECT_EQ(e.mag, c.mag) << c.properties;
        EXPECT_EQ(e.place, c.place) << c.properties;
        EXPECT_EQ(e.depth_km, c.depth) << c.properties;
        EXPECT_EQ(e.lat, c.lat) << c.properties;
        EXPECT_EQ(e.lon, c.lon) << c.properties;
        EXPECT_EQ(e.url, c.url) << c.properties;
    }
}

// An event that cannot be placed on the globe is left out, and only it; a magnitude or a depth
// beyond what the earth can give is unknown, never shown or used as the 309 digits it came as.
TEST(QuakeFeed, FiguresOffTheGlobeOrBeyondMeasureAreNotTaken) {
    // The times fall from 5 to 0, so sorting leaves this order alone and the survivors are those
    // at 5, 1 and 0. NaN and infinite longitudes and the latitude 1000 drop their events, unlike
    // the null coordinates in FieldRules, which become 0.0. The corners -180, -90 and 180, 90 are
    // still on the globe.
    const auto events = convert("[" + feature(R"({"time": 5, "mag": 4.0})", "[1, 2, 3]") + "," +
                                feature(R"({"time": 4, "mag": 4.0})", "[NaN, 2, 3]") + "," +
                                feature(R"({"time": 3, "mag": 4.0})", "[1, 1000, 3]") + "," +
                                feature(R"({"time": 2, "mag": 4.0})", "[-Infinity, 2, 3]") + "," +
                                feature(R"({"time": 1, "mag": 1e308})", "[-180, -90, 1e6]") + "," +
                                feature(R"({"time": 0, "mag": -9.5})", "[180, 90, -50]") + "]");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].mag, 4.0);
    // The magnitude 1e308 and the depth 1e6 are cleared field by field, and the event keeps its
    // position. The last event shows the same at the low end, with -9.5 and -50.
    EXPECT_EQ(events[1].mag, std::nullopt);
    EXPECT_EQ(events[1].depth_km, std::nullopt);
    EXPECT_EQ(events[1].lat, -90.0);
    EXPECT_EQ(events[2].mag, std::nullopt);
    EXPECT_EQ(events[2].depth_km, std::nullopt);
}

TEST(QuakeFeed, NewestFirstAndEqualTimesKeepFeedOrder) {
    // The two events at 300 are apart in the feed, with 200 between them. Sorting upward and then
    // reversing would put "tie B" first, and an unstable sort could do so too.
    auto events = convert("[" + feature(R"({"time": 100, "place": "old first"})") + "," +
                          feature(R"({"time": 300, "place": "tie A"})") + "," +
                          feature(R"({"time": 200, "place": "middle"})") + "," +
                          feature(R"({"time": 300, "place": "tie B"})") + "]");
    std::vector<std::string> places;
    for (const auto& e : events) places.push_back(e.place);
    EXPECT_EQ(places, (std::vector<std::string>{"tie A", "tie B", "middle", "old first"}));
}

// The flags say something only in the types and values the feed uses; anything else leaves
// them absent and keeps the event.
TEST(QuakeFeed, TsunamiAndPagerFlags) {
    struct Case {
        const char* properties;
        std::optional<bool> tsunami;
        std::optional<PagerLevel> alert;
    };
    // The flag takes 0, 1 and booleans, and 1.0 counts as 1. A quoted "1" is not read, although a
    // quoted magnitude is. Alert names match in any letter case, but spaces are not trimmed, so "
    // red" is absent.
    const Case cases[] = {
        {R"({"time": 1})", std::nullopt, std::nullopt},
        {R"({"time": 1, "tsunami": 0, "alert": null})", false, std::nullopt},
        {R"({"time": 1, "tsunami": 1, "alert": "green"})", true, PagerLevel::Green},
        {R"({"time": 1, "tsunami": 1.0, "alert": "yellow"})", true, PagerLevel::Yellow},
        {R"({"time": 1, "tsunami": true, "alert": "ORANGE"})", true, PagerLevel::Orange},
        {R"({"time": 1, "tsunami": false, "alert": "red"})", false, PagerLevel::Red},
        {R"({"time": 1, "tsunami": 2, "alert": "purple"})", std::nullopt, std::nullopt},
        {R"({"time": 1, "tsunami": "1", "alert": 3})", std::nullopt, std::nullopt},
        {R"({"time": 1, "tsunami": -1, "alert": ["red"]})", std::nullopt, std::nullopt},
        {R"({"time": 1, "tsunami": 0.5, "alert": {"level": "red"}})", std::nullopt, std::nullopt},
        {R"({"time": 1, "tsunami": null, "alert": " red"})", std::nullopt, std::nullopt},
        {R"({"time": 1, "tsunami": [], "alert": ""})", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<QuakeEvent> events = convert("[" + feature(c.properties) + "]");
        ASSERT_EQ(events.size(), 1u) << c.properties;
        EXPECT_EQ(events[0].tsunami, c.tsunami) << c.properties;
        EXPECT_EQ(events[0].alert, c.alert) << c.properties;
    }
}

// The agency's figures of the shaking: intensities on the scale and whole counts only.
TEST(QuakeFeed, ShakeMapAndFeltReports) {
    struct Case {
        const char* properties;
        std::optional<double> mmi;
        std::optional<double> cdi;
        std::optional<std::int64_t> felt;
    };
    // Both ends of the scale are included: 1 and 12 stand, 0.5 and 12.5 are absent. A felt count
    // of 0 is a real value and differs from absent. 40.0 is whole and gives 40, while 2.5 and -3
    // are left out. Quoted numbers are not read here.
    const Case cases[] = {
        {R"({"time": 1})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"time": 1, "mmi": 7.54, "cdi": 6, "felt": 1234})", 7.54, 6.0, 1234},
        {R"({"time": 1, "mmi": null, "cdi": null, "felt": null})", std::nullopt, std::nullopt,
         std::nullopt},
        {R"({"time": 1, "mmi": 1, "cdi": 12, "felt": 0})", 1.0, 12.0, 0},
        {R"({"time": 1, "mmi": 0.5, "cdi": 12.5, "felt": -3})", std::nullopt, std::nullopt,
         std::nullopt},
        {R"({"time": 1, "mmi": "7", "cdi": [4], "felt": 2.5})", std::nullopt, std::nullopt,
         std::nullopt},
        {R"({"time": 1, "felt": 40.0})", std::nullopt, std::nullopt, 40},
    };
    for (const Case& c : cases) {
        const std::vector<QuakeEvent> events = convert("[" + feature(c.properties) + "]");
        ASSERT_EQ(events.size(), 1u) << c.properties;
        EXPECT_EQ(events[0].mmi, c.mmi) << c.properties;
        EXPECT_EQ(events[0].cdi, c.cdi) << c.properties;
        EXPECT_EQ(events[0].felt, c.felt) << c.properties;
    }
}

TEST(QuakeFeed, RealDayFeed) {
    auto events = quakes_from_feed(parse_json(testing::fixture("usgs_all_day.geojson")));
    ASSERT_EQ(events.size(), 151u);
    // With a strict comparison the check fails only where an event is newer than the one before
    // it, so equal times pass.
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return a.time_utc > b.time_utc;
    }));
    const QuakeEvent& newest = events.front();
    EXPECT_EQ(newest.place, "24km E of Lake Isabella, CA");
    EXPECT_EQ(newest.mag, 1.09);
    EXPECT_EQ(newest.depth_km, 4.52);
    EXPECT_EQ(newest.lat, 35.6175);
    EXPECT_EQ(newest.lon, -118.2046667);
    EXPECT_EQ(newest.url, "http://earthquake.usgs.gov/earthquakes/eventpage/ci37517303");
    EXPECT_EQ(newest.time_utc, TimePoint(std::chrono::milliseconds(1478198296090)));
    // An absent flag does not equal false, so this also shows that the feed's own value was read.
    EXPECT_EQ(newest.tsunami, false);
    EXPECT_EQ(newest.alert, std::nullopt);
    EXPECT_EQ(newest.id, "ci37517303");
    EXPECT_EQ(newest.updated_utc, TimePoint(std::chrono::milliseconds(1478198670585)));
    EXPECT_EQ(newest.status, "automatic");
    EXPECT_EQ(newest.sig, 18);
}

TEST(QuakeFeed, IdentityAndRevision) {
    // The identity is the feature's own; the revision time counts only as a time in range.
    const std::string with_id =
        R"({"id": "us7000abcd", "properties": {"time": 1, "updated": 5, "status": "reviewed"},)"
        R"( "geometry": {"coordinates": [1, 2, 3]}})";
    // The feed lists times 1, 2 and 3, so the result is reversed and the event with the identity
    // is at index 2. A quoted revision time is not accepted, although a quoted event time is. The
    // out-of-range value that fails the whole fetch as a time merely leaves the revision absent
    // here.
    const std::vector<QuakeEvent> events =
        convert("[" + with_id + ", " + feature(R"({"time": 2, "updated": "5", "status": 7})") +
                ", " + feature(R"({"time": 3, "updated": 253402300800000})") + "]");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].id, "us7000abcd");
    EXPECT_EQ(events[2].updated_utc, TimePoint(std::chrono::milliseconds(5)));
    EXPECT_EQ(events[2].status, "reviewed");
    EXPECT_EQ(events[1].id, "");
    EXPECT_FALSE(events[1].updated_utc);
    EXPECT_EQ(events[1].status, "7");
    EXPECT_FALSE(events[0].updated_utc);
}

}  // namespace
}  // namespace nimbrel
