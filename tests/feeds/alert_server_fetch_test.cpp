// SPDX-License-Identifier: GPL-3.0-or-later
// The warnings of places outside the US, asked of a local alert server as of the real one.
#include <gtest/gtest.h>

#include <mutex>

#include "feeds/fetcher.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/local_services.h"

namespace nimbrel {
namespace {

using namespace std::chrono_literals;
using testing::Route;

// Runs whole warning fetches against a local HTTPS server that plays both the alert server and the
// weather service, and checks the results together with the exact requests made. A first fetch for
// a place asks for the server's status and the country's sources, then for the ids of the area,
// then for each message. Messages read are kept in the place's memory, which the test passes in,
// while the server's status lives in a memory shared by the fetchers of one test. Tests change
// routes between fetches and read the requests made since the last look, so the order of these
// calls matters.
constexpr const char* GUSTS = "3f2b8c1e-5a4d-4e8f-9b7a-1c2d3e4f5a6b";
constexpr const char* FROST = "8a9b0c1d-2e3f-4a5b-8c6d-7e8f9a0b1c2d";
constexpr const char* UPDATE = "0b1c2d3e-4f5a-4b6c-8d7e-8f9a0b1c2d3e";
constexpr const char* STORM = "5e6f7a8b-9c0d-4e1f-a2b3-c4d5e6f7a8b9";
constexpr const char* CANCEL = "6f7a8b9c-0d1e-4f2a-b3c4-d5e6f7a8b9c0";

class AlertServerFetch : public ::testing::Test {
  protected:
    // These routes describe Berlin. A test for another place replaces them by routing the same
    // path again.
    void SetUp() override {
        http_global_init();
        server.route("/config/server_status",
                     Route{.body = testing::fixture("alert_server_status.json")});
        server.route("/sources/area_status",
                     Route{.body = testing::fixture("alert_server_sources_de.json")});
        server.route("/alert/area",
                     Route{.body = testing::fixture("alert_server_area_berlin.json")});
        serve(GUSTS, "cap_berlin_gusts.xml");
        serve(FROST, "cap_potsdam_frost.xml");
        serve(UPDATE, "cap_berlin_gusts_update.xml");
        serve(STORM, "cap_toronto_winter_storm.xml");
    }

    // The server's answer for an id: a redirect to the message's file on the same server.
    void serve(const std::string& id, const std::string& file) {
        // A message read this way costs two requests, the id and then the file, and the expected
        // request lists count both.
        server.route("/alert/" + id, Route{.status = 301,
                                           .reason = "Moved Permanently",
                                           .headers = {"Location: " + server.url("/cap/" + file)}});
        server.route("/cap/" + file, Route{.body = testing::fixture(file)});
    }

    // Builds a new fetcher for each fetch, so what one fetch leaves for the next is held in
    // alert_memory and in the place's memory, not in the fetcher.
    Fetcher fetcher() {
        // The local server's certificate comes from the test's own authority, so the requests are
        // given that authority's bundle.
        FeedEndpoints endpoints{server.url("/v1/forecast"), server.url("/feed/"),
                                HttpOptions{2000ms, local.bundle().string()}};
        endpoints.warnings_url = server.url("/nws");
        endpoints.countries = testing::shipped_countries();
        endpoints.alert_server = alert_memory;
        return Fetcher(
            queue,
            [this](const std::string& line) {
                std::lock_guard lock(mutex);
                lines.push_back(line);
            },
            endpoints);
    }

    // Asks for the alert server alone to be added where it is needed; a test that wants both
    // sources sets both_sources on the returned value.
    WarningsAsk ask(GeoPoint place, const char* language = "en-GB") const {
        return {place, server.url(""), false, language};
    }

    // The result arrives through the queue. try_pop does not wait, so fetch_warnings must have
    // queued its result by the time it returns; a missing one fails the test and gives an empty
    // result.
    WarningsResult fetch(const WarningsAsk& a, PlaceWarningsMemory& memory) {
        fetcher().fetch_warnings(a, memory);
        std::optional<ResultMessage> m = queue->try_pop();
        EXPECT_TRUE(m);
        return m ? std::get<WarningsResult>(m->payload) : WarningsResult{};
    }

    // The requests since the last call, without their queries.
    std::vector<std::string> requests() {
        std::vector<std::string> paths;
        const std::vector<std::string> all = server.request_lines();
        for (std::size_t i = seen; i < all.size(); ++i) {
            // Cuts the path out of a line such as "GET /alert/area?x=1 HTTP/1.1": four characters
            // are skipped for "GET ", and the path ends at the next space. The next line drops the
            // query; without a "?" the whole path stays.
            std::string path = all[i].substr(4, all[i].find(' ', 4) - 4);
            paths.push_back(path.substr(0, path.find('?')));
        }
        // Moves the mark to the end, so a call whose result is ignored serves to forget the
        // requests so far.
        seen = all.size();
        return paths;
    }

    // Declared before the server, which is built from it.
    testing::LocalServices local{"Alert Server Test CA"};
    testing::HttpsServer server{local.localhost()};
    std::shared_ptr<ResultQueue> queue = std::make_shared<ResultQueue>();
    std::shared_ptr<AlertServerMemory> alert_memory = std::make_shared<AlertServerMemory>();
    std::mutex mutex;
    std::vector<std::string> lines;
    std::size_t seen = 0;
};

TEST_F(AlertServerFetch, BerlinHearsTheGustsOnceAndTheirUpdateAsOneWarning) {
    PlaceWarningsMemory berlin;
    WarningsResult r = fetch(ask({52.52, 13.405}), berlin);
    ASSERT_TRUE(r.warnings) << r.error;
    EXPECT_EQ(r.coverage, Coverage::Covered);
    // The coverage is kept with the place as well; the second fetch below asks neither for the
    // status nor for the sources.
    EXPECT_EQ(berlin.coverage.load(), Coverage::Covered);
    EXPECT_EQ(r.sources, (std::vector<std::string>{"Deutscher Wetterdienst: Warnungen",
                                                   "Modulares Warnsystem (BBK)"}));
    // Two messages are fetched, but the frost's area does not hold Berlin.
    ASSERT_EQ(r.warnings->size(), 1u);
    EXPECT_EQ(r.warnings->front().event, "gale-force gusts");
    EXPECT_EQ(r.warnings->front().source, "localhost:" + server.url("").substr(18));
    // Never the weather service; each message followed from its id to its file.
    EXPECT_EQ(requests(), (std::vector<std::string>{
                              "/config/server_status", "/sources/area_status", "/alert/area",
                              std::string("/alert/") + GUSTS, "/cap/cap_berlin_gusts.xml",
                              std::string("/alert/") + FROST, "/cap/cap_potsdam_frost.xml"}));
    ASSERT_TRUE(alert_memory->status());
    EXPECT_EQ(alert_memory->status()->operator_name, "Example Alert Hub e.V.");

    // Asked again: only the area; then its update comes, and only it is fetched.
    EXPECT_EQ(fetch(ask({52.52, 13.405}), berlin).warnings->size(), 1u);
    // Both listed ids are already in the place's memory, so no message is asked for again.
    EXPECT_EQ(requests(), std::vector<std::string>{"/alert/area"});
    server.route("/alert/area", Route{.body = std::string("[\"") + GUSTS + "\", \"" + FROST +
                                              "\", \"" + UPDATE + "\"]"});
    r = fetch(ask({52.52, 13.405}), berlin);
    ASSERT_EQ(r.warnings->size(), 1u);
    EXPECT_EQ(r.warnings->front().severity, Severity::Severe);
    EXPECT_EQ(requests(), (std::vector<std::string>{"/alert/area", std::string("/alert/") + UPDATE,
                                                    "/cap/cap_berlin_gusts_update.xml"}));

    // Its cancellation ends it: gone from the list.
    std::string cancel = testing::fixture("cap_berlin_gusts_update.xml");
    // The 12 is the length of "<references>", so the position is that of the first character after
    // the tag.
    const std::size_t refs = cancel.find("<references>") + 12;
    // The cancellation is made from the update's text, so its reference must be turned from the
    // gusts to the update itself, whose identifier ends in 9d01.
    cancel.replace(refs, cancel.find("</references>") - refs,
                   "opendata@dwd.de,2.49.0.0.276.0.DWD.PVW.1767513120000.7f3c2a91-0b1e-4d55-9a61-"
                   "3e0c8e5b9d01,2027-01-04T15:40:00+01:00");
    // Gives the cancellation an identifier of its own. The closing tag is part of the search
    // because the new reference also contains 9d01, there followed by a comma.
    cancel.replace(cancel.find("9d01</identifier>"), 4, "c4c4");
    cancel.replace(cancel.find("<msgType>Update"), 15, "<msgType>Cancel");
    // This id answers with the message itself and no redirect; both forms are read.
    server.route("/alert/" + std::string(CANCEL), Route{.body = cancel});
    // The cancellation names the update and the update names the gusts. The gusts are still
    // listed, yet must not come back when the update that replaced them ends.
    server.route("/alert/area", Route{.body = std::string("[\"") + GUSTS + "\", \"" + UPDATE +
                                              "\", \"" + CANCEL + "\"]"});
    // The first round reads the cancellation from the server, the second works from what is held;
    // the list must be empty in both.
    for (int round = 0; round < 2; ++round) {
        r = fetch(ask({52.52, 13.405}), berlin);
        ASSERT_TRUE(r.warnings) << r.error;
        EXPECT_TRUE(r.warnings->empty());
    }
    // Without the cancellation in the list, the update is a warning again.
    server.route("/alert/area", Route{.body = std::string("[\"") + GUSTS + "\", \"" + FROST +
                                              "\", \"" + UPDATE + "\"]"});

    // Under a German locale, the issuer's German words.
    PlaceWarningsMemory german;
    r = fetch(ask({52.52, 13.405}, "de-DE"), german);
    ASSERT_EQ(r.warnings->size(), 1u);
    EXPECT_EQ(r.warnings->front().event, "SCHWERE STURMBÖEN");
    EXPECT_EQ(r.warnings->front().sender_name, "Deutscher Wetterdienst");
    // The message after << is evaluated only if the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(AlertServerFetch, TorontoHearsItsCircleAndACountryWithoutSourcesSaysSo) {
    server.route("/sources/area_status",
                 Route{.body = testing::fixture("alert_server_sources_ca.json")});
    server.route("/alert/area", Route{.body = testing::fixture("alert_server_area_toronto.json")});
    PlaceWarningsMemory toronto;
    WarningsResult r = fetch(ask({43.6532, -79.3832}), toronto);
    ASSERT_TRUE(r.warnings) << r.error;
    ASSERT_EQ(r.warnings->size(), 1u);
    // The user's language is en-GB and the message has en-CA and fr-CA, so the English text is
    // chosen by its base language.
    EXPECT_EQ(r.warnings->front().event, "winter storm");
    EXPECT_EQ(r.sources, std::vector<std::string>{"Environment and Climate Change Canada"});

    server.route("/sources/area_status",
                 Route{.body = testing::fixture("alert_server_sources_none.json")});
    // Forgets Toronto's requests, so the comparison below sees only those for Pristina.
    requests();
    PlaceWarningsMemory pristina;
    r = fetch(ask({42.6629, 21.1655}), pristina);
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.coverage, Coverage::NotCovered);
    EXPECT_EQ(r.uncovered_country, "Kosovo");
    // No list at all, as opposed to an empty one: an empty list would say that there are no
    // warnings, which is not known here.
    EXPECT_FALSE(r.warnings);
    // With no source operating the area is not asked. The status is not asked either, as the
    // shared memory has it from Toronto's fetch.
    EXPECT_EQ(requests(), std::vector<std::string>{"/sources/area_status"});
    // Looks at the raw request line because requests() drops the query.
    EXPECT_NE(server.request_lines().back().find("country_codes=xk"), std::string::npos);
}

TEST_F(AlertServerFetch, WhatCannotBeHeardIsToldAndWhatIsHeldStands) {
    PlaceWarningsMemory berlin;
    ASSERT_TRUE(fetch(ask({52.52, 13.405}), berlin).warnings);
    // The server failing is the fetch's failure; the messages read stay held.
    server.route("/alert/area", Route{.status = 500, .reason = "Internal Server Error"});
    WarningsResult r = fetch(ask({52.52, 13.405}), berlin);
    EXPECT_FALSE(r.warnings);
    EXPECT_EQ(r.error, "HTTP Error 500: Internal Server Error");
    // The gusts and the frost, both read by the first fetch.
    EXPECT_EQ(berlin.messages.size(), 2u);
    server.route("/alert/area", Route{.body = "{\"ids\": []}"});
    // The parser's exception ends up as the result's error text and does not leave the fetch.
    EXPECT_EQ(fetch(ask({52.52, 13.405}), berlin).error, "the alert server's answer is no list");

    // A message sent elsewhere, one ill-formed and one too large: each skipped and not asked
    // again; the others stand.
    const std::string elsewhere = "11111111-2222-4333-8444-555555555555";
    const std::string broken = "22222222-3333-4444-8555-666666666666";
    const std::string huge = "33333333-4444-4555-8666-777777777777";
    server.route("/alert/" + elsewhere,
                 Route{.status = 301,
                       .reason = "Moved Permanently",
                       .headers = {"Location: https://127.0.0.1:1/cap/x.xml"}});
    server.route("/alert/" + broken, Route{.body = "<alert><identifier>x</identifier>"});
    // One byte above the largest message that is read.
    server.route("/alert/" + huge, Route{.body = std::string(CAP_MAX_BYTES + 1, ' ')});
    server.route("/alert/area", Route{.body = "[\"" + std::string(GUSTS) + "\", \"" + elsewhere +
                                              "\", \"" + broken + "\", \"" + huge + "\"]"});
    for (int round = 0; round < 2; ++round) {
        // Clears the record at the start of each round, so the check after the loop sees the
        // second round alone. That round asks for the area and for none of the three bad messages.
        requests();
        r = fetch(ask({52.52, 13.405}), berlin);
        ASSERT_TRUE(r.warnings) << r.error;
        EXPECT_EQ(r.warnings->size(), 1u);
    }
    EXPECT_EQ(requests(), std::vector<std::string>{"/alert/area"});
    // An id present with an empty value marks a message that was tried and cannot be used. Were
    // the id left out of the memory, the next fetch would ask for it again.
    for (const std::string& id : {elsewhere, broken, huge}) {
        ASSERT_TRUE(berlin.messages.contains(id)) << id;
        EXPECT_FALSE(berlin.messages.at(id)) << id;
    }

    // More than a place's share: the first fifty read.
    std::string ids = "[";
    for (int i = 0; i < 60; ++i) {
        char id[40];
        // Eight digits and the fixed 28 characters make 36, the length of a UUID, which fits the
        // buffer with its end mark. For i = 7 the id starts with 00000007.
        std::snprintf(id, sizeof id, "%08d-0000-4000-8000-000000000000", i);
        ids += (i > 0 ? ",\"" : "\"") + std::string(id) + "\"";
    }
    server.route("/alert/area", Route{.body = ids + "]"});
    fetch(ask({52.52, 13.405}), berlin);
    // The memory held other messages before this fetch, so the limit is on what the place holds in
    // total and not on what one fetch adds.
    EXPECT_EQ(berlin.messages.size(), ALERT_MESSAGES_PER_PLACE);
    // Nothing of the server's is logged: the log tells of what the user asked for.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// A place of the weather service's is asked of it alone unless both sources are asked; then a
// warning the server also gives is not shown twice.
TEST_F(AlertServerFetch, USPlacesAskTheServerOnlyWhenBothSourcesAreChosen) {
    server.route("/nws/points/37.7749,-122.4194",
                 Route{.body = testing::fixture("nws_points_sf.json")});
    server.route("/nws/alerts/active", Route{.body = testing::fixture("nws_alerts_sf.json")});
    PlaceWarningsMemory sf;
    WarningsResult r = fetch(ask({37.7749, -122.4194}), sf);
    ASSERT_TRUE(r.warnings) << r.error;
    // The number of warnings from the weather service alone, against which the two fetches with
    // both sources are measured.
    const std::size_t service = r.warnings->size();
    // rfind from position 0 can match only at the start, so this checks that the path begins with
    // "/nws/".
    for (const std::string& path : requests()) EXPECT_EQ(path.rfind("/nws/", 0), 0u) << path;
    // Still unset because no fetch in this test has asked the alert server so far.
    EXPECT_FALSE(alert_memory->status());

    // The server's own warning at the place: the storm's circle moved over the city, once under
    // the weather service's identifier too.
    std::string storm = testing::fixture("cap_toronto_winter_storm.xml");
    // The circle is written once for each language, so the loop runs until none is left. The new
    // text does not contain the old, which lets the loop end.
    for (std::size_t at; (at = storm.find("43.65,-79.38 30")) != std::string::npos;)
        storm.replace(at, 15, "37.77,-122.41 30");
    // Replaces the file behind the redirect; the id's own route from SetUp still leads to it.
    server.route("/cap/cap_toronto_winter_storm.xml", Route{.body = storm});
    server.route("/alert/area", Route{.body = std::string("[\"") + STORM + "\"]"});
    WarningsAsk both = ask({37.7749, -122.4194});
    both.both_sources = true;
    r = fetch(both, sf);
    ASSERT_TRUE(r.warnings) << r.error;
    EXPECT_EQ(r.warnings->size(), service + 1);
    // The server's warnings follow those of the weather service.
    EXPECT_EQ(r.warnings->back().event, "winter storm");
    const std::string service_id = r.warnings->front().id;
    // The service's identifiers are compared by what follows the last slash. Without a slash, npos
    // + 1 wraps to 0 and the whole id is taken.
    const std::string tail = service_id.substr(service_id.rfind('/') + 1);
    std::string same = storm;
    same.replace(same.find("urn:oid:2.49.0.1.124.2741886713.2027"), 36, tail);
    server.route("/cap/cap_toronto_winter_storm.xml", Route{.body = same});
    // A fresh memory is needed: the other one already holds this id's message and would not read
    // the changed file.
    PlaceWarningsMemory again;
    EXPECT_EQ(fetch(both, again).warnings->size(), service);
}

}  // namespace
}  // namespace nimbrel
