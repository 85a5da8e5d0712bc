// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/alert_server_client.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace nimbrel {
namespace {

// Checks, without a network, the steps between an alert server's answers and the warnings shown:
// the boxes asked around a place, the reading of id, source and status answers, and the merging of
// CAP messages for one place and language. Fixture texts become messages through read_cap, and
// cap_warnings then takes pointers to them, so a test keeps its messages in named locals that
// outlive the call. Variants of a message are made by replacing words in a fixture's text before
// it is read.
constexpr GeoPoint BERLIN{52.5200, 13.4050};
constexpr GeoPoint TORONTO{43.6532, -79.3832};

// A text that cannot be read fails the test with the reader's reason but does not stop it: an
// empty message is returned, so the empty optional is not dereferenced.
CapMessage message(const std::string& bytes) {
    std::string why;
    std::optional<CapMessage> m = read_cap(bytes, why);
    EXPECT_TRUE(m) << why;
    return m ? *m : CapMessage{};
}

CapMessage fixture_message(const char* name) {
    return message(testing::fixture(name));
}

// The fixture's text with one field's words replaced.
std::string with(std::string text, const std::string& from, const std::string& to) {
    // Replaces the first occurrence only. If the words are missing the test fails here, since the
    // unchanged text would otherwise be checked as if it were the variant.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(AlertServerClient, TheBoxAroundAPlaceStaysOnTheGlobe) {
    // Each box as the query asks it.
    const auto asked = [](GeoPoint place) {
        // Keeps the order of the boxes, which the comparisons below depend on.
        std::vector<std::string> queries;
        for (const AlertBox& box : alert_boxes(place))
            queries.push_back(encode_query(area_query(box)));
        return queries;
    };
    // The box reaches 0.1 degrees to each side, so latitude 52.52 gives 52.42 to 52.62, written
    // with four decimals.
    EXPECT_EQ(asked(BERLIN),
              std::vector<std::string>{
                  "min_lat=52.4200&max_lat=52.6200&min_lon=13.3050&max_lon=13.5050"});
    // Beside the antimeridian: the two boxes either side of it.
    EXPECT_EQ(asked({-17.0, 179.95}),
              (std::vector<std::string>{
                  "min_lat=-17.1000&max_lat=-16.9000&min_lon=179.8500&max_lon=180.0000",
                  "min_lat=-17.1000&max_lat=-16.9000&min_lon=-180.0000&max_lon=-179.9500"}));
    // The box on the place's own side comes first. West of it, -179.95 - 0.1 = -180.05 lies past
    // the line and becomes 179.95, the start of the second box.
    EXPECT_EQ(asked({-17.0, -179.95}),
              (std::vector<std::string>{
                  "min_lat=-17.1000&max_lat=-16.9000&min_lon=-180.0000&max_lon=-179.8500",
                  "min_lat=-17.1000&max_lat=-16.9000&min_lon=179.9500&max_lon=180.0000"}));
    // 89.95 + 0.1 would be 90.05, so the box is cut at the pole.
    EXPECT_EQ(alert_boxes({89.95, 0}).front().max_lat, 90);
    // The base ends in a slash and the path begins with one; the result has a single slash between
    // them.
    EXPECT_EQ(alert_server_path("https://alerts.kde.org/", "/alert/area"),
              "https://alerts.kde.org/alert/area");
}

TEST(AlertServerClient, AnAreaAnswerIsAListOfUuids) {
    EXPECT_EQ(alert_ids_from_answer(parse_json(testing::fixture("alert_server_area_berlin.json"))),
              (std::vector<std::string>{"3f2b8c1e-5a4d-4e8f-9b7a-1c2d3e4f5a6b",
                                        "8a9b0c1d-2e3f-4a5b-8c6d-7e8f9a0b1c2d"}));
    EXPECT_TRUE(alert_ids_from_answer(parse_json(testing::fixture("alert_server_area_empty.json")))
                    .empty());
    // What is no UUID (a path, a number, a longer text) is left out; an id given twice is one.
    EXPECT_EQ(alert_ids_from_answer(parse_json(
                  R"(["../cap/x.xml", 7, "3f2b8c1e-5a4d-4e8f-9b7a-1c2d3e4f5a6b0",
                      "3F2B8C1E-5A4D-4E8F-9B7A-1C2D3E4F5A6B", "3F2B8C1E-5A4D-4E8F-9B7A-1C2D3E4F5A6B"])")),
              (std::vector<std::string>{"3F2B8C1E-5A4D-4E8F-9B7A-1C2D3E4F5A6B"}));
    // Anything but a list is an error and not an empty result, so a strange answer cannot pass for
    // "no alerts here".
    for (const char* bad : {R"({"ids": []})", "null", R"("3f2b8c1e")"})
        EXPECT_THROW(alert_ids_from_answer(parse_json(bad)), AlertServerAnswerError) << bad;
}

TEST(AlertServerClient, TheSourcesOperatingAreNamed) {
    EXPECT_EQ(operating_sources(warning_sources_from_answer(
                  parse_json(testing::fixture("alert_server_sources_de.json")))),
              (std::vector<std::string>{"Deutscher Wetterdienst: Warnungen",
                                        "Modulares Warnsystem (BBK)"}));
    EXPECT_TRUE(operating_sources(warning_sources_from_answer(parse_json(
                                      testing::fixture("alert_server_sources_none.json"))))
                    .empty());
    // One source is failing and the other has an empty name and no status; neither counts as
    // operating.
    EXPECT_TRUE(operating_sources(warning_sources_from_answer(parse_json(
                                      R"({"results": [{"name": "Old feed",
                                          "cap_alert_feed_status": "failing"}, {"name": ""}]})")))
                    .empty());
    // This answer must be an object, so the list that suits the area answer throws here.
    EXPECT_THROW(warning_sources_from_answer(parse_json("[]")), AlertServerAnswerError);
    const AlertServerStatus status =
        server_status_from_answer(parse_json(testing::fixture("alert_server_status.json")));
    EXPECT_EQ(status.operator_name, "Example Alert Hub e.V.");
    EXPECT_EQ(status.privacy_notice, "https://alerts.example.org/privacy");
    EXPECT_EQ(status.congestion, 0);
}

// The messages held for a place become its warnings: in the user's language, named as the
// issuer's, an update replacing what it names, a cancellation ending it, a test never shown.
TEST(AlertServerClient, MessagesBecomeTheWarningsOfThePlace) {
    const CapMessage gusts = fixture_message("cap_berlin_gusts.xml");
    const CapMessage update = fixture_message("cap_berlin_gusts_update.xml");
    const CapMessage frost = fixture_message("cap_potsdam_frost.xml");
    const CapMessage storm = fixture_message("cap_toronto_winter_storm.xml");

    std::vector<OfficialWarning> w = cap_warnings({&gusts, &frost}, "en-US", BERLIN, "alerts");
    ASSERT_EQ(w.size(), 1u);  // the frost meets the box, not Berlin
    EXPECT_EQ(w[0].event, "gale-force gusts");
    EXPECT_EQ(w[0].severity, Severity::Moderate);
    EXPECT_EQ(w[0].sender_name, "Deutscher Wetterdienst");
    // The warning carries the identifier from the CAP text, not the UUID under which the server
    // lists the message.
    EXPECT_EQ(w[0].id, gusts.identifier);
    EXPECT_EQ(w[0].source, "alerts");
    EXPECT_FALSE(w[0].rings.empty());
    // The message has German and British English. "de-DE" matches exactly; "de-AT" on the next
    // line finds it through the shared base language.
    EXPECT_EQ(cap_warnings({&gusts}, "de-DE", BERLIN, "")[0].event, "STURMBÖEN");
    EXPECT_EQ(cap_warnings({&gusts}, "de-AT", BERLIN, "")[0].event, "STURMBÖEN");

    // Both messages cover Berlin, but the update refers to the first, so one warning is left and
    // it has the update's severity.
    w = cap_warnings({&gusts, &update}, "en", BERLIN, "");
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].severity, Severity::Severe);
    EXPECT_EQ(w[0].message_type, "Update");
    // Of a reference's sender, identifier and time, the warning keeps the identifier.
    EXPECT_EQ(w[0].references, std::vector<std::string>{gusts.identifier});

    const std::string update_text = testing::fixture("cap_berlin_gusts_update.xml");
    // Only the type changes, so the cancellation still refers to the gusts message and both
    // disappear.
    const CapMessage cancel =
        message(with(update_text, "<msgType>Update</msgType>", "<msgType>Cancel</msgType>"));
    EXPECT_TRUE(cap_warnings({&gusts, &cancel}, "en", BERLIN, "").empty());
    // A cancellation from another sender names another message.
    const CapMessage other =
        message(with(with(update_text, "<msgType>Update</msgType>", "<msgType>Cancel</msgType>"),
                     "<references>opendata@dwd.de,", "<references>someone@else.example,"));
    // The reference has the right identifier but another sender, so it does not match and the
    // gusts stand. The cancellation itself adds no warning.
    EXPECT_EQ(cap_warnings({&gusts, &other}, "en", BERLIN, "").size(), 1u);
    // The gusts message is shown when its status is "Actual"; with nothing else changed, each of
    // these statuses hides it.
    for (const char* status : {"Test", "Exercise", "System", "Draft"}) {
        const CapMessage drill =
            message(with(testing::fixture("cap_berlin_gusts.xml"), "<status>Actual</status>",
                         std::string("<status>") + status + "</status>"));
        EXPECT_TRUE(cap_warnings({&drill}, "en", BERLIN, "").empty()) << status;
    }

    w = cap_warnings({&storm}, "fr-CA", TORONTO, "");
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].event, "tempête hivernale");
    // The circle drawn as a ring around its centre.
    ASSERT_EQ(w[0].rings.size(), 1u);
    // A point of the ring lies at the circle's radius of 30 km from its centre; the 0.1 km allows
    // for rounding in the drawing.
    EXPECT_NEAR(great_circle_km(w[0].rings[0].front(), {43.65, -79.38}), 30, 0.1);
    EXPECT_TRUE(cap_warnings({&storm}, "en", {45.42, -75.70}, "").empty());  // Ottawa
}

}  // namespace
}  // namespace nimbrel
