// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/quakes/event_page.h"

#include <gtest/gtest.h>

#include "foundation/quakes/quake_text.h"
#include "support/sample_records.h"

namespace nimbrel {
namespace {

TEST(EventPageAddress, OnlyTheAgencysHostAndAlwaysHttps) {
    struct Case {
        const char* url;
        const char* opened;  // nullptr: refused
    };
    // Accepted addresses come out with "https" and the host in lower case, while path, query and
    // fragment are kept as given. The host must match in full and be followed by nothing, "/" or
    // "?". A longer host name, a user name, a port or a backslash after it is refused, and so are
    // other schemes, a missing scheme, and spaces, line breaks or bytes outside ASCII anywhere in
    // the address.
    const Case cases[] = {
        {"https://earthquake.usgs.gov/earthquakes/eventpage/us7000abcd",
         "https://earthquake.usgs.gov/earthquakes/eventpage/us7000abcd"},
        {"http://earthquake.usgs.gov/earthquakes/eventpage/ci37517303",
         "https://earthquake.usgs.gov/earthquakes/eventpage/ci37517303"},
        {"HTTP://Earthquake.USGS.gov/earthquakes/eventpage/x?y=1#z",
         "https://earthquake.usgs.gov/earthquakes/eventpage/x?y=1#z"},
        {"https://earthquake.usgs.gov", "https://earthquake.usgs.gov"},
        {"https://earthquake.usgs.gov?q", "https://earthquake.usgs.gov?q"},
        {"https://earthquake.usgs.gov.evil.example/eventpage/x", nullptr},
        {"https://evil.example/earthquake.usgs.gov/", nullptr},
        {"https://user@earthquake.usgs.gov/eventpage/x", nullptr},
        {"https://earthquake.usgs.gov@evil.example/", nullptr},
        {"https://earthquake.usgs.gov:8443/eventpage/x", nullptr},
        {"https://earthquake.usgs.gov\\@evil.example/", nullptr},
        {"ftp://earthquake.usgs.gov/eventpage/x", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript://earthquake.usgs.gov/%0aalert(1)", nullptr},
        {"earthquake.usgs.gov/eventpage/x", nullptr},
        {"//earthquake.usgs.gov/eventpage/x", nullptr},
        {"https://earthquake.usgs.gov/event page", nullptr},
        {"https://earthquake.usgs.gov/event\npage", nullptr},
        {"https://earthquake.usgs.gov/\xc3\xa9v\xc3\xa9nement", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> opened = event_page_address(c.url);
        // Refused rows need their own branch, since a std::string cannot be built from a null
        // pointer.
        if (c.opened == nullptr)
            EXPECT_EQ(opened, std::nullopt) << c.url;
        else
            EXPECT_EQ(opened, std::optional<std::string>(c.opened)) << c.url;
    }
}

TEST(QuakeFlagsText, NamesWhatTheFeedFlags) {
    QuakeEvent e = testing::sample_quake(6.1, "Offshore");
    EXPECT_EQ(quake_flags_text(e), "");
    EXPECT_FALSE(flags_are_grave(e));
    // A tsunami value of false reads like a missing one: it adds no text and does not make the
    // event grave.
    e.tsunami = false;
    e.alert = PagerLevel::Yellow;
    EXPECT_EQ(quake_flags_text(e), "PAGER: yellow");
    EXPECT_FALSE(flags_are_grave(e));
    // Orange is where the alert level alone becomes grave; yellow just above is shown but is not.
    e.alert = PagerLevel::Orange;
    EXPECT_TRUE(flags_are_grave(e));
    // With both present the alert level comes first, and the parts are joined by " | ".
    e.tsunami = true;
    EXPECT_EQ(quake_flags_text(e), "PAGER: orange | Tsunami flag");
    // The tsunami flag is grave by itself, without any alert level.
    e.alert.reset();
    EXPECT_EQ(quake_flags_text(e), "Tsunami flag");
    EXPECT_TRUE(flags_are_grave(e));
    // After the specified parts of the details line.
    EXPECT_TRUE(quake_selection_text(e).ends_with(" | " + e.url + " | Tsunami flag"));
}

}  // namespace
}  // namespace nimbrel
