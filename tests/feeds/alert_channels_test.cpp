// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/alert_channels.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

using namespace std::chrono;

// The notice the tests share. Its fields reappear letter by letter in the headers and the JSON
// expected below, so a change here must be made there too. Its Severe grade is what gives priority
// 4 in the first test; the table of grades further down has no row for Severe.
Notice warning_notice() {
    Notice n;
    n.kind = AlertKind::Warning;
    n.summary = "Flash Flood Warning until Thu 09:45 UTC-8";
    n.body = "Heavy rain over burn scars";
    n.critical = true;
    n.grade.severity = Severity::Severe;
    n.identity = "urn:oid:2.49.0.1.840.0.1";
    return n;
}

TEST(AlertChannels, NtfyGetsTheTextAndItsHeadersByteForByte) {
    const Notice n = warning_notice();
    const ChannelAlert alert{&n, "SF Bay (Default)", "7", TimePoint{},
                             "https://api.weather.gov/alerts/urn:oid:2.49.0.1.840.0.1"};
    // The slash that ends the server's address is not doubled before the topic, the place becomes
    // a last line of the body, and the empty token adds no Authorization header.
    EXPECT_EQ(ntfy_request({"https://ntfy.example.org/", "nimbrel-home", ""}, alert),
              (ChannelRequest{"https://ntfy.example.org/nimbrel-home",
                              {"X-Title: Flash Flood Warning until Thu 09:45 UTC-8",
                               "X-Priority: 4", "X-Tags: warning",
                               "X-Click: https://api.weather.gov/alerts/urn:oid:2.49.0.1.840.0.1"},
                              "Heavy rain over burn scars\nat SF Bay (Default)"}));
    // A token goes as a bearer; a page elsewhere, and lines hidden in a title, do not go.
    Notice odd = n;
    odd.summary = "Sturmböen\r\nX-Priority: 1";
    // The alert holds a pointer to the notice, so the longer body given to `odd` further down
    // reaches this same alert.
    const ChannelAlert elsewhere{&odd, "Berlin", "8", TimePoint{}, "https://evil.example/x"};
    const ChannelRequest r = ntfy_request({"https://ntfy.sh", "t", "tk_1"}, elsewhere);
    // The ö is not ASCII, so the title travels as a MIME encoded word.
    EXPECT_EQ(r.headers.front(), "X-Title: =?UTF-8?B?U3R1cm1iw7ZlblgtUHJpb3JpdHk6IDE=?=");
    EXPECT_EQ(r.headers.back(), "Authorization: Bearer tk_1");
    // Title, priority, tags and authorization: X-Click is the one left out.
    EXPECT_EQ(r.headers.size(), 4u);
    // The body is at most 4,096 bytes, cut between characters.
    odd.body = std::string(4095, 'a') + "ö";
    // In UTF-8 the ö takes two bytes, which makes 4,097. A cut at 4,096 would leave half of it, so
    // the whole character goes, and nothing of the place's line fits.
    EXPECT_EQ(ntfy_request({"https://ntfy.sh", "t", ""}, elsewhere).body, std::string(4095, 'a'));
}

TEST(AlertChannels, PrioritiesFollowTheGrade) {
    struct Case {
        NoticeGrade grade;
        int priority;
    };
    // Without a severity the second value decides: 7.2 gives 5, 6.1 gives 4, 4.0 gives 2. The
    // third counts as well: 5.5 gives 5 beside a 6, but 3 beside a 4. An empty grade gets 3, more
    // than an Unknown severity's 2.
    const Case cases[] = {
        {{Severity::Extreme, {}, {}}, 5},
        {{Severity::Moderate, {}, {}}, 3},
        {{Severity::Minor, {}, {}}, 2},
        {{Severity::Unknown, {}, {}}, 2},
        {{{}, 7.2, {}}, 5},
        {{{}, 6.1, {}}, 4},
        {{{}, 4.0, {}}, 2},
        {{{}, 5.5, 6}, 5},
        {{{}, 5.5, 4}, 3},
        {{}, 3},
    };
    for (const Case& c : cases) {
        Notice n;
        n.grade = c.grade;
        EXPECT_EQ(ntfy_priority(n), c.priority);
    }
}

TEST(AlertChannels, TheHooksDocumentIsSignedWithItsSecret) {
    // RFC 4231, test case 2.
    EXPECT_EQ(hmac_sha256_hex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    const Notice n = warning_notice();
    // Midnight plus 15 hours is the "sent" time of 15:00:00 UTC below; the page elsewhere leaves
    // "page" empty.
    const ChannelAlert alert{&n, "SF Bay (Default)", "42",
                             TimePoint(sys_days(year(2026) / December / 17)) + 15h,
                             "https://elsewhere.example/page"};
    const ChannelRequest r = hook_request({"https://hooks.example.org/in", "s3cret"}, alert);
    EXPECT_EQ(r.url, "https://hooks.example.org/in");
    // The document as the program writes every JSON text: indented by two, ASCII only.
    EXPECT_EQ(r.body,
              "{\n"
              "  \"layout\": 1,\n"
              "  \"id\": \"42\",\n"
              "  \"kind\": \"warning\",\n"
              "  \"level\": \"Severe\",\n"
              "  \"critical\": true,\n"
              "  \"place\": \"SF Bay (Default)\",\n"
              "  \"title\": \"Flash Flood Warning until Thu 09:45 UTC-8\",\n"
              "  \"text\": \"Heavy rain over burn scars\",\n"
              "  \"sent\": \"2026-12-17 15:00:00 UTC\",\n"
              "  \"source_id\": \"urn:oid:2.49.0.1.840.0.1\",\n"
              "  \"page\": \"\"\n"
              "}");
    // The signature covers the exact bytes of the body, so even a change of indentation changes
    // it.
    EXPECT_EQ(r.headers, (std::vector<std::string>{
                             "Content-Type: application/json",
                             "X-Nimbrel-Signature: sha256=" + hmac_sha256_hex("s3cret", r.body)}));
    // Without a secret only the Content-Type is left.
    EXPECT_EQ(hook_request({"https://hooks.example.org/in", ""}, alert).headers.size(), 1u);
}

TEST(AlertChannels, OnlyHttpsOrThisMachineReceives) {
    for (const char* url : {"https://ntfy.sh", "https://10.1.2.3:8443/hook",
                            "http://localhost:8080", "http://127.0.0.1/x", "http://[::1]:9/"})
        EXPECT_TRUE(channel_address(url)) << url;
    // The host is compared whole, so a name that merely begins with localhost is refused, as is an
    // address without a scheme or a host.
    for (const char* url : {"http://ntfy.sh", "ftp://localhost", "localhost",
                            "http://localhost.evil", "https://", ""})
        EXPECT_FALSE(channel_address(url)) << url;
}

}  // namespace
}  // namespace nimbrel
