// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/warnings_client.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace nimbrel {
namespace {

using namespace std::chrono;

// Checks both ends of talking to a weather warning service: the addresses and headers of the
// request, and the reading of the answer into warnings. Most answer tests go from JSON text
// through warnings_from_answer, while the last calls parse_official_time directly. This helper
// makes times in December 2026 in UTC, so expectations are stated as instants even where the texts
// carry a local offset.
TimePoint utc(int day, int hour, int minute = 0) {
    return TimePoint(sys_days(year(2026) / December / day) + hours(hour) + minutes(minute));
}

TEST(WarningsRequest, AsksAtFourDecimalsWithTheHeadersTheServiceWants) {
    // The fifth decimals of 37.77493 and -122.41942 are gone from the address. The second call
    // starts from four decimals and keeps them.
    EXPECT_EQ(warnings_url("https://api.weather.gov", 37.77493, -122.41942),
              "https://api.weather.gov/alerts/active?point=37.7749,-122.4194");
    EXPECT_EQ(points_url("https://api.weather.gov", 37.7749, -122.4194),
              "https://api.weather.gov/points/37.7749,-122.4194");
    const std::vector<std::string> headers = warnings_request_headers();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0], "Accept: application/geo+json");
    // Only the start of the header is compared, so the text after the slash may change without
    // breaking the test.
    EXPECT_TRUE(headers[1].starts_with("User-Agent: Nimbrel/")) << headers[1];
    EXPECT_NE(headers[1].find("(https://"), std::string::npos) << headers[1];
}

TEST(WarningsAnswer, TheSanFranciscoFixture) {
    const auto warnings = warnings_from_answer(parse_json(testing::fixture("nws_alerts_sf.json")));
    ASSERT_EQ(warnings.size(), 3u);
    const OfficialWarning& flood = warnings[0];
    EXPECT_EQ(flood.event, "Flash Flood Warning");
    EXPECT_EQ(flood.severity, Severity::Severe);
    EXPECT_EQ(flood.urgency, "Immediate");
    EXPECT_EQ(flood.certainty, "Likely");
    EXPECT_EQ(flood.area, "San Francisco, CA; San Mateo, CA");
    EXPECT_EQ(flood.sender_name, "NWS San Francisco CA");
    ASSERT_TRUE(flood.ends);
    // The instant and the offset are kept apart: 17:45 UTC at -8 hours is 09:45 on the local
    // clock.
    EXPECT_EQ(flood.ends->utc, utc(17, 17, 45));
    EXPECT_EQ(flood.ends->offset, hours(-8));
    ASSERT_EQ(flood.rings.size(), 1u);
    ASSERT_EQ(flood.rings[0].size(), 5u);
    // GeoJSON writes longitude before latitude, so this pair would catch a swap.
    EXPECT_EQ(flood.rings[0][0].lat, 37.7);
    EXPECT_EQ(flood.rings[0][0].lon, -122.52);
    EXPECT_FALSE(flood.description.empty());
    EXPECT_FALSE(flood.instruction.empty());

    // A warning without an outline is still listed, with no rings.
    EXPECT_TRUE(warnings[1].rings.empty());
    EXPECT_EQ(warnings[1].severity, Severity::Moderate);
    const OfficialWarning& update = warnings[2];
    EXPECT_EQ(update.message_type, "Update");
    ASSERT_EQ(update.references.size(), 1u);
    EXPECT_TRUE(update.references[0].ends_with(".003.1"));
}

// A feature of a bad shape is left out and the others stand; an answer of a bad shape fails
// whole with its reason.
TEST(WarningsAnswer, BadShapes) {
    const std::string good = R"({"properties": {"id": "a", "event": "Flood Watch"}})";
    // The id and the event name are required. A time that is present but unreadable drops the
    // feature, while a null time counts as none given. An unknown severity or a broken outline
    // costs only that detail, not the warning.
    const struct {
        const char* feature;
        bool kept;
    } features[] = {
        {"7", false},
        {R"({"properties": 3})", false},
        {R"({"properties": {"event": "Flood Watch"}})", false},
        {R"({"properties": {"id": "b"}})", false},
        {R"({"properties": {"id": "b", "event": "Flood Watch", "ends": "tomorrow"}})", false},
        {R"({"properties": {"id": "b", "event": "Flood Watch", "sent": 12}})", false},
        {R"({"properties": {"id": "b", "event": "Flood Watch", "ends": null}})", true},
        {R"({"properties": {"id": "b", "event": "Flood Watch", "severity": "Dire"}})", true},
        {R"({"properties": {"id": "b", "event": "X"}, "geometry": {"type": "Polygon",
            "coordinates": [[[1, 2], "x"]]}})",
         true},
    };
    for (const auto& c : features) {
        const auto warnings = warnings_from_answer(
            parse_json(std::string(R"({"features": [)") + good + "," + c.feature + "]}"));
        // The good feature comes first and is counted in both cases, so a kept feature makes two
        // and is found at index 1.
        EXPECT_EQ(warnings.size(), c.kept ? 2u : 1u) << c.feature;
        if (c.kept) {
            EXPECT_EQ(warnings[1].severity, Severity::Unknown);
            EXPECT_TRUE(warnings[1].rings.empty());
        }
    }
    const struct {
        const char* answer;
        const char* reason;
    } answers[] = {
        {"[]", "the answer is not an object"},
        {"{}", "'features' is missing or not a list"},
        {R"({"features": {}})", "'features' is missing or not a list"},
    };
    for (const auto& c : answers) {
        // The reason text is compared as well as the type, so the exception is caught by hand, and
        // reaching the line after the call is itself a failure.
        try {
            warnings_from_answer(parse_json(c.answer));
            ADD_FAILURE() << c.answer;
        } catch (const WarningsAnswerError& e) {
            EXPECT_STREQ(e.what(), c.reason);
        }
    }
}

// The service's texts reach the window and the notifications without control characters or
// marks that turn the writing direction; a NUL cuts nothing short; the identity stays as sent.
TEST(WarningsAnswer, ControlAndDirectionMarksAreTakenOut) {
    const auto warnings = warnings_from_answer(parse_json(R"({"features": [{"properties": {
        "id": "urn:\u0007a", "event": "Flood\u0000 Watch\u202e",
        "headline": "Until\r\nnoon\u001b[31m", "areaDesc": "Marin;\u2066 Sonoma\u2069",
        "description": "First\r\nsecond\u2028third\u0085fourth\tend\u200f",
        "instruction": "Go\u0000 now", "senderName": "NWS\u009b Office"}}]})"));
    ASSERT_EQ(warnings.size(), 1u);
    const OfficialWarning& w = warnings[0];
    // This is the bell character followed by the letter a: the identity is not cleaned, unlike the
    // texts below.
    EXPECT_EQ(w.id, "urn:\aa");
    EXPECT_EQ(w.event, "Flood Watch");
    // A line break in a headline becomes one space. Of the escape sequence only the control
    // character goes, and its printable rest "[31m" stays.
    EXPECT_EQ(w.headline, "Until noon[31m");
    EXPECT_EQ(w.area, "Marin; Sonoma");
    // A description keeps its lines: CR LF, U+2028 and U+0085 each become one newline, and the tab
    // becomes a space.
    EXPECT_EQ(w.description, "First\nsecond\nthird\nfourth end");
    EXPECT_EQ(w.instruction, "Go now");
    EXPECT_EQ(w.sender_name, "NWS Office");
}

TEST(WarningsAnswer, TimesWithTheirOffsets) {
    // The instant is the written time minus the offset, so 23:30 at -10:00 is 09:30 on the next
    // day. A fraction of a second is accepted and dropped. Seconds and an offset are required, the
    // offset as Z or with a colon, and a point needs digits after it.
    const struct {
        const char* text;
        std::optional<TimePoint> utc;
        seconds offset;
    } cases[] = {
        {"2026-12-17T06:42:00-08:00", utc(17, 14, 42), hours(-8)},
        {"2026-12-17T06:42:00+05:30", utc(17, 1, 12), hours(5) + minutes(30)},
        {"2026-12-17T06:42:00Z", utc(17, 6, 42), seconds(0)},
        {"2026-12-17T06:42:00.25+00:00", utc(17, 6, 42), seconds(0)},
        {"2026-12-17T23:30:00-10:00", utc(18, 9, 30), hours(-10)},
        {"2026-12-17T06:42:00", std::nullopt, {}},
        {"2026-12-17T06:42-08:00", std::nullopt, {}},
        {"2026-12-17T06:42:00-0800", std::nullopt, {}},
        {"2026-12-17T06:42:00+-8:00", std::nullopt, {}},
        {"2026-12-17T06:42:00.-08:00", std::nullopt, {}},
        {"2026-13-17T06:42:00Z", std::nullopt, {}},
        {"", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto t = parse_official_time(c.text);
        ASSERT_EQ(t.has_value(), c.utc.has_value()) << c.text;
        // A rejected text has no value to read, so the offsets in those rows are never compared.
        if (!t) continue;
        EXPECT_EQ(t->utc, *c.utc) << c.text;
        EXPECT_EQ(t->offset, c.offset) << c.text;
    }
}

}  // namespace
}  // namespace nimbrel
