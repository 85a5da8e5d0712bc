// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/http_client.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/temp_dir.h"
#include "support/test_ca.h"

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using testing::HttpsServer;
using testing::Route;
using testing::TestCa;

// One authority and its bundle file for the whole suite; a second one nobody trusts.
class HttpClient : public ::testing::Test {
  protected:
    // Runs once before the first test. The directory has to exist before the bundle's path can be
    // formed, and the file must be written before a request, since the options name a path and not
    // the certificate itself.
    static void SetUpTestSuite() {
        http_global_init();
        ca = new TestCa("Nimbrel Test CA");
        dir = new testing::TempDir();
        bundle = (dir->path() / "ca.pem").string();
        testing::write_bytes(bundle, ca->cert_pem());
    }
    // Runs after the last test, when the servers, which are locals of the tests, are gone.
    static void TearDownTestSuite() {
        delete dir;
        delete ca;
    }

    // Trusts the suite's own authority. Options not named here, such as the limit on the whole
    // request, keep their defaults until a test changes them.
    HttpOptions options(std::chrono::milliseconds timeout = 1000ms) const {
        return HttpOptions{timeout, bundle};
    }

    // Static because the two suite functions are static and run outside any one test's object.
    static TestCa* ca;
    static testing::TempDir* dir;
    static std::string bundle;
};

// Static members declared this way need a definition outside the class. The pointers stay null
// until SetUpTestSuite fills them.
TestCa* HttpClient::ca = nullptr;
testing::TempDir* HttpClient::dir = nullptr;
std::string HttpClient::bundle;

TEST_F(HttpClient, GetsTheWholeBodyWithTheQueryInOrder) {
    HttpsServer server(ca->issue("localhost"));
    server.route("/v1/forecast", Route{.body = "{\"ok\": true}"});
    // The parameters are passed as a list of pairs, and the request line must show them in that
    // same order.
    std::string body = http_get(server.url("/v1/forecast"),
                                {{"latitude", "37.7749"},
                                 {"longitude", "-122.4194"},
                                 {"current_weather", "true"},
                                 {"timezone", "UTC"}},
                                options());
    EXPECT_EQ(body, "{\"ok\": true}");
    EXPECT_EQ(server.request_lines(),
              std::vector<std::string>{"GET /v1/forecast?latitude=37.7749&longitude=-122.4194&"
                                       "current_weather=true&timezone=UTC HTTP/1.1"});
    // Only the client library's own headers: no user agent or others of ours.
    std::string head = server.last_request_head();
    EXPECT_EQ(head.find("User-Agent"), std::string::npos) << head;
}

// Shows where failure begins: 404, 500 and 599 throw, while 399 still hands back its body. The 399
// answer has no "Location" line, so there is no redirect to follow.
TEST_F(HttpClient, ErrorStatusesFailAndNameTheStatus) {
    HttpsServer server(ca->issue("localhost"));
    server.route("/gone", Route{.status = 404, .reason = "Not Found"});
    server.route("/broken", Route{.status = 500, .reason = "Internal Server Error"});
    server.route("/odd", Route{.status = 599, .reason = "Odd"});
    server.route("/fine", Route{.status = 399, .reason = "Fine", .body = "b"});
    for (const char* path : {"/gone", "/broken", "/odd"}) {
        try {
            http_get(server.url(path), {}, options());
            ADD_FAILURE() << path;
        } catch (const HttpError& e) {
            // The path is compared through std::string, because == on two C strings would compare
            // their addresses and not their text.
            EXPECT_NE(std::string(e.what()).find(path == std::string("/gone")     ? "404"
                                                 : path == std::string("/broken") ? "500"
                                                                                  : "599"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(http_get(server.url("/fine"), {}, options()), "b");
}

TEST_F(HttpClient, FollowsRedirects) {
    HttpsServer server(ca->issue("localhost"));
    // The target is a bare path, so it has to be resolved against the server that sent it.
    server.route("/old", Route{.status = 302, .reason = "Found", .headers = {"Location: /new"}});
    server.route("/new", Route{.body = "moved here"});
    EXPECT_EQ(http_get(server.url("/old"), {}, options()), "moved here");
}

TEST_F(HttpClient, AcceptsCompressedAnswers) {
    HttpsServer server(ca->issue("localhost"));
    server.route("/", Route{.body = "x"});
    http_get(server.url("/"), {}, options());
    // This covers the offer in the request alone; a later test decodes a compressed body.
    EXPECT_NE(server.last_request_head().find("Accept-Encoding:"), std::string::npos);
}

// The failures are the ones the checks are about, not any failure: a refused connection or a
// broken server would fail with other words.
TEST_F(HttpClient, CertificatesAreVerified) {
    // Gives the failure's text for comparison. If the request succeeds, "no failure" comes back,
    // matches neither expected text and shows up in the output.
    const auto failure = [this](const HttpsServer& server) -> std::string {
        try {
            http_get(server.url("/"), {}, options());
            return "no failure";
        } catch (const HttpError& e) {
            return e.what();
        }
    };
    // The host name is right here and just the issuer is unknown, as this authority's certificate
    // is not in the bundle.
    TestCa stranger("Untrusted CA");
    HttpsServer untrusted(stranger.issue("localhost"));
    untrusted.route("/", Route{.body = "x"});
    const std::string unknown_issuer = failure(untrusted);
    EXPECT_NE(unknown_issuer.find("SSL certificate problem: unable to get local issuer "
                                  "certificate"),
              std::string::npos)
        << unknown_issuer;

    // The reverse case: a trusted issuer, but a certificate for another name than the "localhost"
    // in the address.
    HttpsServer wrong_name(ca->issue("wrong.example"));
    wrong_name.route("/", Route{.body = "x"});
    const std::string other_name = failure(wrong_name);
    EXPECT_NE(other_name.find("SSL: no alternative certificate subject name matches target host "
                              "name 'localhost'"),
              std::string::npos)
        << other_name;
    // The same server is trusted once it has the right name.
    HttpsServer right_name(ca->issue("localhost"));
    right_name.route("/", Route{.body = "x"});
    EXPECT_EQ(http_get(right_name.url("/"), {}, options()), "x");
}

TEST_F(HttpClient, TimesOutOnSilenceButNotOnASlowSteadyTransfer) {
    HttpsServer silent(ca->issue("localhost"));
    // Silent before the TLS handshake is done, while the next server completes it and then leaves
    // the request unanswered. The limit must hold in both phases.
    silent.route("/", Route{.mode = Route::Mode::NoHandshake});
    EXPECT_THROW(http_get(silent.url("/"), {}, options(500ms)), HttpError);

    HttpsServer mute(ca->issue("localhost"));
    mute.route("/", Route{.mode = Route::Mode::NoAnswer});
    try {
        http_get(mute.url("/"), {}, options(500ms));
        ADD_FAILURE() << "no time-out";
    } catch (const HttpError& e) {
        EXPECT_STREQ(e.what(), "timed out: no data for 500 ms");
    }

    // 10 pieces, 40 ms apart: 0.4 s in all, twice the 200 ms limit on any one wait.
    HttpsServer drip(ca->issue("localhost"));
    drip.route("/", Route{.body = std::string(10, 'd'),
                          .mode = Route::Mode::Drip,
                          .drip_bytes = 1,
                          .drip_pause = 40ms});
    // The wait starts afresh with each piece, so the steady transfer finishes although its total
    // exceeds the limit.
    EXPECT_EQ(http_get(drip.url("/"), {}, options(200ms)), std::string(10, 'd'));
}

// A server that keeps sending, slowly enough never to trip the wait for data, is cut off once
// the whole request has taken its limit.
TEST_F(HttpClient, AWholeRequestHasALimitToo) {
    HttpsServer drip(ca->issue("localhost"));
    // 400 bytes in pieces of 2 make 200 pieces, 20 ms apart, about 4 seconds in all. No single
    // pause comes near the 500 ms wait, so the 300 ms limit on the whole request is what ends it.
    drip.route("/", Route{.body = std::string(400, 'd'),
                          .mode = Route::Mode::Drip,
                          .drip_bytes = 2,
                          .drip_pause = 20ms});
    HttpOptions limited = options(500ms);
    limited.total_timeout = 300ms;
    try {
        http_get(drip.url("/"), {}, limited);
        ADD_FAILURE() << "no time-out";
    } catch (const HttpError& e) {
        EXPECT_STREQ(e.what(), "timed out: the answer took longer than 300 ms");
    }
    // Pins the default of one minute for callers that set no limit of their own.
    EXPECT_EQ(HttpOptions{}.total_timeout, 60000ms);
}

// Plain http is refused, asked for or reached by a redirect.
TEST_F(HttpClient, OnlyHttpsIsSpoken) {
    HttpsServer server(ca->issue("localhost"));
    // Drops the five letters of "https" and puts "http" in front, which leaves host, port and path
    // unchanged.
    const std::string plain = "http" + server.url("/new").substr(5);
    server.route("/to-plain",
                 Route{.status = 302, .reason = "Found", .headers = {"Location: " + plain}});
    server.route("/new", Route{.body = "moved here"});
    // The first address reaches plain http through a redirect, the second asks for it directly.
    for (const std::string& url : {server.url("/to-plain"), plain}) {
        try {
            http_get(url, {}, options());
            ADD_FAILURE() << url << " was fetched";
        } catch (const HttpError& e) {
            EXPECT_NE(std::string(e.what()).find("http"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(server.request_lines().size(), 1u);  // the redirect; nothing over plain http
}

TEST_F(HttpClient, ConnectionLostMidBodyFails) {
    HttpsServer server(ca->issue("localhost"));
    // The server stops partway through the 10,000 bytes. The part that did arrive must not be
    // returned as if it were the whole body.
    server.route("/", Route{.body = std::string(10000, 'x'), .mode = Route::Mode::StopMidBody});
    EXPECT_THROW(http_get(server.url("/"), {}, options()), HttpError);
}

TEST_F(HttpClient, CompressedAnswersAreDecodedAndAResetInOneFails) {
    std::string text = "[";
    // Brings the text to about 289,000 bytes, so the compressed body is still long enough to be
    // broken off in the middle.
    for (int i = 0; i < 50000; ++i) text += std::to_string(i) + ",";
    text += "0]";
    HttpsServer server(ca->issue("localhost"));
    // The body is compressed and its header says so; the caller must receive the plain text again.
    const Route whole{.body = testing::gzip(text), .headers = {"Content-Encoding: gzip"}};
    server.route("/whole", whole);
    // A copy that differs in its mode alone, so the failure below can come only from the reset.
    Route reset = whole;
    reset.mode = Route::Mode::ResetMidBody;
    server.route("/reset", reset);
    EXPECT_EQ(http_get(server.url("/whole"), {}, options()), text);
    EXPECT_THROW(http_get(server.url("/reset"), {}, options()), HttpError);
}

TEST_F(HttpClient, TooManyRequestsFailsOnceWithoutRetrying) {
    HttpsServer server(ca->issue("localhost"));
    // The server asks for an hour's wait. The client must report the failure at once, neither
    // waiting nor trying again, which the count of one request at the end confirms.
    server.route("/", Route{.status = 429,
                            .reason = "Too Many Requests",
                            .body = "slow down",
                            .headers = {"Retry-After: 3600"}});
    try {
        http_get(server.url("/"), {}, options());
        ADD_FAILURE() << "a 429 answer succeeded";
    } catch (const HttpError& e) {
        EXPECT_STREQ(e.what(), "HTTP Error 429: Too Many Requests");
    }
    EXPECT_EQ(server.request_lines().size(), 1u);
}

TEST_F(HttpClient, ARedirectLoopStopsAfterTenRedirects) {
    HttpsServer server(ca->issue("localhost"));
    // The route redirects to itself, so only the client's own limit can end the chain.
    server.route("/loop", Route{.status = 302, .reason = "Found", .headers = {"Location: /loop"}});
    try {
        http_get(server.url("/loop"), {}, options());
        ADD_FAILURE() << "the loop ended in success";
    } catch (const HttpError& e) {
        EXPECT_NE(std::string(e.what()).find("redirects"), std::string::npos) << e.what();
    }
    EXPECT_EQ(server.request_lines().size(), 11u);  // the request and ten redirects
}

// The limit is inclusive: 300,000 bytes pass a limit of 300,000, and the same answer fails once
// the limit is one byte lower.
TEST_F(HttpClient, AnAnswerBeyondTheLimitIsRefused) {
    HttpsServer server(ca->issue("localhost"));
    server.route("/", Route{.body = std::string(300000, '7')});
    HttpOptions limited = options();
    limited.max_body_bytes = 300000;
    EXPECT_EQ(http_get(server.url("/"), {}, limited).size(), 300000u);
    limited.max_body_bytes = 299999;
    try {
        http_get(server.url("/"), {}, limited);
        ADD_FAILURE() << "an oversized answer was taken";
    } catch (const HttpError& e) {
        EXPECT_STREQ(e.what(), "answer larger than 299999 bytes");
    }
}

TEST_F(HttpClient, RefusedConnectionFails) {
    // Declared outside the block because the port must outlive the server it is taken from.
    int port = 0;
    {
        // Started just to obtain a port that was free. The server is destroyed at the end of the
        // block, which leaves nobody listening there.
        HttpsServer gone(ca->issue("localhost"));
        // Cuts off everything before the port; std::stoi then stops at the slash that follows the
        // digits.
        port = std::stoi(gone.url("/").substr(std::string("https://localhost:").size()));
    }
    EXPECT_THROW(http_get("https://127.0.0.1:" + std::to_string(port) + "/", {}, options()),
                 HttpError);
}

}  // namespace
}  // namespace nimbrel

namespace nimbrel {
namespace {

// A POST carries its body and header lines, follows no redirect, and hands on a busy server's
// "Retry-After"; plain http only where the caller allows it.
TEST_F(HttpClient, PostsItsBodyAndFollowsNoRedirect) {
    HttpsServer server(ca->issue("localhost"));
    server.route("/topic", Route{.body = "{\"id\":\"x\"}"});
    HttpOptions with_title = options();
    // Each entry is a complete header line, name and value together.
    with_title.headers = {"X-Title: Sturm", "X-Priority: 4"};
    EXPECT_EQ(http_post(server.url("/topic"), "gusts at Berlin", with_title), "{\"id\":\"x\"}");
    EXPECT_EQ(server.request_lines().back(), "POST /topic HTTP/1.1");
    EXPECT_EQ(server.last_request_body(), "gusts at Berlin");
    // The line breaks on both sides make sure the header stands as a line of its own and was not
    // changed or extended.
    EXPECT_NE(server.last_request_head().find("\r\nX-Title: Sturm\r\n"), std::string::npos);

    // The target is a route that works, so a client that followed the redirect would succeed and
    // run into the ADD_FAILURE below.
    server.route("/moved", Route{.status = 301,
                                 .reason = "Moved Permanently",
                                 .headers = {"Location: " + server.url("/topic")}});
    try {
        http_post(server.url("/moved"), "x", options());
        ADD_FAILURE() << "a redirect was followed";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.status(), 301);
    }
    // The last request is still the one to "/moved", so the message was not sent on to "/topic".
    EXPECT_EQ(server.request_lines().back(), "POST /moved HTTP/1.1");

    server.route(
        "/busy",
        Route{.status = 429, .reason = "Too Many Requests", .headers = {"Retry-After: 120"}});
    try {
        http_post(server.url("/busy"), "x", options());
        ADD_FAILURE() << "no failure";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.status(), 429);
        // The header's text arrives as a number of seconds, and the error hands it on without the
        // client waiting.
        EXPECT_EQ(e.retry_after(), 120);
        EXPECT_EQ(std::string(e.what()), "HTTP Error 429: Too Many Requests");
    }
    // The options leave plain http switched off, as they do by default, so the post must fail
    // although the path exists on the server.
    std::string plain = server.url("/topic");
    plain.replace(0, 5, "http");
    EXPECT_THROW(http_post(plain, "x", options()), HttpError);
}

}  // namespace
}  // namespace nimbrel
