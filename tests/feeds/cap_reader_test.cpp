// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/cap_reader.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace nimbrel {
namespace {

CapMessage read_fixture(const char* name) {
    std::string why;
    const std::optional<CapMessage> m = read_cap(testing::fixture(name), why);
    EXPECT_TRUE(m) << name << ": " << why;
    return m.value_or(CapMessage{});
}

const GeoPoint BERLIN{52.52, 13.405};
const GeoPoint TORONTO{43.6532, -79.3832};

// The German weather service's message: its identity, both languages, and its area.
TEST(CapReader, TheBerlinGustsMessage) {
    const CapMessage m = read_fixture("cap_berlin_gusts.xml");
    EXPECT_EQ(m.identifier,
              "2.49.0.0.276.0.DWD.PVW.1767513120000.7f3c2a91-0b1e-4d55-9a61-3e0c8e5b2d47");
    EXPECT_EQ(m.sender, "opendata@dwd.de");
    EXPECT_EQ(m.status, "Actual");
    EXPECT_EQ(m.msg_type, "Alert");
    ASSERT_TRUE(m.sent);
    EXPECT_EQ(m.sent->offset, std::chrono::hours(1));
    ASSERT_EQ(m.infos.size(), 2u);
    const CapInfo& de = m.infos[0];
    EXPECT_EQ(de.language, "de-DE");
    EXPECT_EQ(de.event, "STURMBÖEN");
    EXPECT_EQ(de.severity, Severity::Moderate);
    EXPECT_EQ(de.sender_name, "Deutscher Wetterdienst");
    EXPECT_EQ(de.headline, "Amtliche WARNUNG vor STURMBÖEN");
    ASSERT_TRUE(de.expires);
    ASSERT_EQ(de.areas.size(), 1u);
    EXPECT_EQ(de.areas[0].description, "Berlin");
    ASSERT_EQ(de.areas[0].polygons.size(), 1u);
    EXPECT_EQ(de.areas[0].polygons[0].size(), 5u);
    EXPECT_TRUE(de.areas[0].geocodes);
    EXPECT_TRUE(covers(de, BERLIN));
    EXPECT_FALSE(covers(de, {52.40, 12.95}));  // Potsdam's west, outside the city's polygon
}

// The info shown: the whole language tag, then its base, then English, then the first.
TEST(CapReader, TheInfoInTheUsersLanguage) {
    const CapMessage berlin = read_fixture("cap_berlin_gusts.xml");
    const CapMessage toronto = read_fixture("cap_toronto_winter_storm.xml");
    const CapMessage potsdam = read_fixture("cap_potsdam_frost.xml");
    const struct {
        const CapMessage* message;
        const char* asked;
        const char* shown;
    } cases[] = {
        {&berlin, "de-DE", "de-DE"}, {&berlin, "de-AT", "de-DE"},  {&berlin, "en-US", "en-GB"},
        {&berlin, "ja-JP", "en-GB"}, {&toronto, "fr-CA", "fr-CA"}, {&toronto, "fr", "fr-CA"},
        {&toronto, "de", "en-CA"},   {&potsdam, "en-GB", "de-DE"},
    };
    for (const auto& c : cases) {
        const CapInfo* info = info_in_language(*c.message, c.asked);
        ASSERT_NE(info, nullptr) << c.asked;
        EXPECT_EQ(info->language, c.shown) << c.asked;
    }
    EXPECT_EQ(info_in_language(CapMessage{}, "en"), nullptr);
}

// An update names the message it replaces; a circle holds what lies within its radius; the
// Potsdam frost meets Berlin's surroundings but not Berlin.
TEST(CapReader, UpdatesCirclesAndAreasBeside) {
    const CapMessage update = read_fixture("cap_berlin_gusts_update.xml");
    EXPECT_EQ(update.msg_type, "Update");
    ASSERT_EQ(update.references.size(), 1u);
    EXPECT_EQ(
        update.references[0],
        (CapReference{"opendata@dwd.de",
                      "2.49.0.0.276.0.DWD.PVW.1767513120000.7f3c2a91-0b1e-4d55-9a61-3e0c8e5b2d47",
                      "2027-01-04T09:12:00+01:00"}));
    EXPECT_EQ(update.infos.front().severity, Severity::Severe);

    const CapMessage storm = read_fixture("cap_toronto_winter_storm.xml");
    const CapInfo& en = *info_in_language(storm, "en");
    ASSERT_EQ(en.areas.size(), 1u);
    ASSERT_EQ(en.areas[0].circles.size(), 1u);
    EXPECT_DOUBLE_EQ(en.areas[0].circles[0].radius_km, 30.0);
    EXPECT_TRUE(covers(en, TORONTO));
    EXPECT_FALSE(covers(en, {43.26, -79.87}));  // Hamilton, some 50 km away

    EXPECT_FALSE(covers(*info_in_language(read_fixture("cap_potsdam_frost.xml"), "de"), BERLIN));
}

// What an issuer's message may not do: be too large, be no XML or no alert, define entities,
// carry control characters or markup into what is shown; a polygon across the antimeridian is
// one area, and one inside another of the same area a hole in it.
TEST(CapReader, HostileAndOddMessages) {
    std::string why;
    EXPECT_FALSE(read_cap(std::string(CAP_MAX_BYTES + 1, ' '), why));
    EXPECT_NE(why.find("larger than"), std::string::npos);
    EXPECT_FALSE(read_cap("<alert><identifier>x</identifier>", why));
    EXPECT_NE(why.find("not well-formed XML"), std::string::npos);
    EXPECT_FALSE(read_cap("<feed/>", why));
    EXPECT_EQ(why, "no CAP alert");
    EXPECT_FALSE(read_cap("<alert><status>Actual</status></alert>", why));

    const std::string hostile = R"(<?xml version="1.0"?>
<!DOCTYPE alert [<!ENTITY big "BIGBIGBIG"><!ENTITY ext SYSTEM "file:///etc/passwd">]>
<cap:alert xmlns:cap="urn:oasis:names:tc:emergency:cap:1.2">
  <cap:identifier>odd</cap:identifier>
  <cap:info>
    <cap:event>Storm&big;&ext;</cap:event>
    <cap:headline>&lt;b&gt;Bold&lt;/b&gt;&#x202e; reversed&#x7;</cap:headline>
    <cap:area>
      <cap:areaDesc>Fiji</cap:areaDesc>
      <cap:polygon>-17,179 -17,-179 -19,-179 -19,179 -17,179</cap:polygon>
      <cap:polygon>-17.9,179.9 -17.9,-179.9 -18.1,-179.9 -18.1,179.9 -17.9,179.9</cap:polygon>
    </cap:area>
  </cap:info>
</cap:alert>)";
    const std::optional<CapMessage> m = read_cap(hostile, why);
    ASSERT_TRUE(m) << why;
    const CapInfo& info = m->infos.front();
    // Entities the document defines stay as the characters they were written in.
    EXPECT_EQ(info.event, "Storm&big;&ext;");
    EXPECT_EQ(info.headline, "<b>Bold</b> reversed");
    EXPECT_EQ(info.language, "en-US");
    EXPECT_TRUE(covers(info, {-17.5, 179.5}));
    EXPECT_TRUE(covers(info, {-18.5, -179.5}));
    EXPECT_FALSE(covers(info, {-18.0, 180.0}));  // in the hole
    EXPECT_FALSE(covers(info, {-18.0, 170.0}));

    const std::string long_text = "<alert><identifier>l</identifier><info><description>" +
                                  std::string(CAP_TEXT_MAX_BYTES + 100, 'x') +
                                  "</description></info></alert>";
    EXPECT_EQ(read_cap(long_text, why)->infos.front().description.size(), CAP_TEXT_MAX_BYTES);
}

}  // namespace
}  // namespace nimbrel
