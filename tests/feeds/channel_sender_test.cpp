// SPDX-License-Identifier: GPL-3.0-or-later
// A channel's messages through the outbox to a local server, as ntfy and a hook receive them.
#include "feeds/channel_sender.h"

#include <gtest/gtest.h>

#include "support/https_server.h"
#include "support/local_services.h"
#include "support/temp_dir.h"

namespace nimbrel {
namespace {

using namespace std::chrono;
using testing::Route;

// Follows a channel's messages from the outbox to a local HTTPS server, one sending round at a
// time. Messages are stored as payload text, and a round turns them back into requests and posts
// them in order. The test passes in the time of each round, so waiting for a retry takes no real
// time. The answer decides what becomes of a message: a busy or unreachable server leaves it in
// the outbox, while a refusal removes it.
const TimePoint T0 = TimePoint(sys_days(year(2027) / January / 4)) + 23h + 30min;

class ChannelSender : public ::testing::Test {
  protected:
    void SetUp() override { http_global_init(); }

    void put(const std::string& path, const std::string& body) {
        outbox.put("ntfy", "gusts", request_payload({server.url(path), {"X-Priority: 4"}, body}),
                   T0);
    }
    SendRound send(TimePoint now) {
        // send_due picks the messages and keeps the outbox; the function given here only posts,
        // and tells of a failure by throwing.
        return send_due(
            outbox, "ntfy",
            [this](const ChannelRequest& r) {
                post_request(r, HttpOptions{2000ms, local.bundle().string()});
            },
            now);
    }

    testing::LocalServices local{"Channel Sender CA"};
    testing::HttpsServer server{local.localhost()};
    // Declared before the outbox, whose file lies in it. Members are destroyed in reverse order,
    // so the outbox goes before its directory.
    testing::TempDir dir;
    Outbox outbox{dir / "archive.sqlite"};
};

TEST_F(ChannelSender, SendsInOrderAndKeepsWhatFailedForItsTurn) {
    EXPECT_EQ(request_from_payload(request_payload({"https://a/b", {"X: 1"}, "text"})),
              (ChannelRequest{"https://a/b", {"X: 1"}, "text"}));
    // A payload of the wrong shape gives an empty result and does not throw.
    EXPECT_FALSE(request_from_payload("{\"url\": 3}"));

    server.route("/t", Route{.body = "{}"});
    server.route(
        "/busy",
        Route{.status = 429, .reason = "Too Many Requests", .headers = {"Retry-After: 90"}});
    put("/busy", "first");
    put("/t", "second");
    SendRound round = send(T0);
    EXPECT_EQ(round.sent, 0);  // the second waits behind the first
    EXPECT_EQ(outbox.size("ntfy"), 2u);
    // The server asked for 90 seconds, so nothing is due at 89 and the round at 90 sends.
    EXPECT_FALSE(outbox.next_due("ntfy", T0 + 89s));
    server.route("/busy", Route{.body = "{}"});
    round = send(T0 + 90s);
    // One round sends both, the older first, so the last body the server saw is the second.
    EXPECT_EQ(round.sent, 2);
    EXPECT_EQ(server.last_request_body(), "second");
    EXPECT_NE(server.last_request_head().find("X-Priority: 4"), std::string::npos);
    EXPECT_EQ(outbox.size("ntfy"), 0u);
}

TEST_F(ChannelSender, ARefusalIsFinalAndSaidOnce) {
    server.route("/bad", Route{.status = 400, .reason = "Bad Request"});
    server.route("/t", Route{.body = "{}"});
    put("/bad", "refused");
    put("/t", "taken");
    const SendRound round = send(T0);
    // Unlike the busy answer, a refusal does not hold back what waits behind it. It is reported in
    // refused and not counted as sent.
    EXPECT_EQ(round.sent, 1);
    EXPECT_EQ(round.refused, std::vector<std::string>{"HTTP Error 400: Bad Request"});
    EXPECT_EQ(outbox.size("ntfy"), 0u);
    // A server that cannot be reached keeps the message for later.
    outbox.put("ntfy", "gusts", request_payload({"https://127.0.0.1:1/t", {}, "x"}), T0);
    // A failed connection is not an answer, so it does not count as a refusal.
    EXPECT_EQ(send(T0).sent, 0);
    EXPECT_EQ(outbox.size("ntfy"), 1u);
    // An address no message may go to is refused before anything is sent.
    EXPECT_THROW(post_request({"http://example.org/t", {}, "x"}, HttpOptions{}), HttpError);
}

}  // namespace
}  // namespace nimbrel
