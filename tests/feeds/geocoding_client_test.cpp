// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/geocoding_client.h"

#include <gtest/gtest.h>

#include "feeds/fetcher.h"
#include "foundation/json/json.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/local_services.h"

using namespace nimbrel;
using namespace std::chrono_literals;

namespace {

// Follows a place search from its query, through reading the answer and labelling the matches, to
// the message the fetcher posts. The plain tests call the client's functions directly on JSON text
// and need no network. The PlaceSearch tests send the same steps through a Fetcher to a local
// HTTPS server. An answer of the wrong shape makes places_from_answer throw a
// GeocodingAnswerError, and through the fetcher the same description arrives as the error text of
// a PlaceSearchResult.
TEST(Geocoding, QueryAsksForTenEnglishMatches) {
    // The "ü" is two bytes in UTF-8, C3 and BC, and each is escaped by itself; the space becomes a
    // plus sign.
    EXPECT_EQ(encode_query(geocoding_query("Zürich See")),
              "name=Z%C3%BCrich+See&count=10&language=en&format=json");
}

TEST(Geocoding, ReadsTheMatchesBestFirst) {
    const auto places =
        places_from_answer(parse_json(nimbrel::testing::fixture("geocoding_zurich_handmade.json")));
    // Stops here on a wrong count, because the lines below index the list.
    ASSERT_EQ(places.size(), 3U);
    EXPECT_EQ(places[0].name, "Zürich");
    EXPECT_EQ(places[0].region, "Zurich");
    EXPECT_EQ(places[0].country, "Switzerland");
    EXPECT_DOUBLE_EQ(places[0].lat, 47.36667);
    EXPECT_DOUBLE_EQ(places[0].lon, 8.55);
    EXPECT_EQ(places[0].population, 341730);
    // An unknown population is nullopt and not 0, whereas an unknown region is an empty string.
    EXPECT_EQ(places[1].population, std::nullopt);
    EXPECT_EQ(places[2].name, "東京");
    EXPECT_EQ(places[2].region, "");
}

// Names as the service's answers give them (GeoNames' English names in its documented layout).
TEST(Geocoding, LabelsNameTheRegionWhereItTellsPlacesApart) {
    const struct {
        Place place;
        const char* label;
    } cases[] = {
        {{"Berlin", "Land Berlin", "Germany", 52.5, 13.4}, "Berlin, Germany"},
        {{"Hamburg", "Hamburg", "Germany", 53.6, 10.0}, "Hamburg, Germany"},
        {{"Bremen", "Bremen", "Germany", 53.1, 8.8}, "Bremen, Germany"},
        {{"Zürich", "Zurich", "Switzerland", 47.4, 8.5}, "Zürich, Switzerland"},
        {{"Québec", "Quebec", "Canada", 46.8, -71.2}, "Québec, Canada"},
        {{"São Paulo", "Sao Paulo", "Brazil", -23.5, -46.6}, "São Paulo, Brazil"},
        {{"Brussels", "Brussels Capital", "Belgium", 50.8, 4.3}, "Brussels, Belgium"},
        {{"Mexico City", "Mexico City", "Mexico", 19.4, -99.1}, "Mexico City, Mexico"},
        {{"New York", "New York", "United States", 40.7, -74.0}, "New York, United States"},
        {{"MOSCOW", "Moscow", "Russia", 55.8, 37.6}, "MOSCOW, Russia"},
        {{"Москва", "МОСКВА", "Россия", 55.8, 37.6}, "Москва, Россия"},
        {{"Singapore", "Singapore", "Singapore", 1.3, 103.8}, "Singapore, Singapore"},
        // The region says something the name does not.
        {{"London", "England", "United Kingdom", 51.5, -0.1}, "London, England, United Kingdom"},
        {{"Paris", "Île-de-France", "France", 48.9, 2.4}, "Paris, Île-de-France, France"},
        {{"Springfield", "Illinois", "United States", 39.8, -89.6},
         "Springfield, Illinois, United States"},
        {{"Springfield", "Missouri", "United States", 37.2, -93.3},
         "Springfield, Missouri, United States"},
        // A name within a word is not a repeat.
        {{"Bern", "Berne", "Switzerland", 46.9, 7.4}, "Bern, Berne, Switzerland"},
        {{"東京", "", "Japan", 35.7, 139.7}, "東京, Japan"},
        {{"Nowhere", "Region", "", 0, 0}, "Nowhere, Region"},
        {{"Alone", "", "", 0, 0}, "Alone"},
    };
    // A region is left out when it contains the name as whole words, whatever the case or accents:
    // "Land Berlin" repeats "Berlin" and "Quebec" repeats "Québec", but "Berne" does not repeat
    // "Bern". Empty parts vanish together with their comma.
    for (const auto& c : cases) EXPECT_EQ(place_label(c.place), c.label) << c.label;

    // Among the matches of one search, a region that repeats the name is kept where another
    // match of that name and country would read the same without it.
    const std::vector<Place> kansas_city = {
        {"Kansas City", "Missouri", "United States", 39.1, -94.6},
        {"Kansas City", "Kansas", "United States", 39.1, -94.6},
        {"Kansas City", "Kansas", "Canada", 0, 0},
    };
    // Without their regions, the matches in Missouri and Kansas would both read "Kansas City,
    // United States", so Kansas keeps its region. The Canadian match plays no part in this, as its
    // country already sets it apart.
    EXPECT_EQ(place_label(kansas_city[1], kansas_city), "Kansas City, Kansas, United States");
    // Without the list of matches there is nothing to confuse it with, and the repeated region is
    // dropped.
    EXPECT_EQ(place_label(kansas_city[1]), "Kansas City, United States");
    const std::vector<Place> berlin = {{"Berlin", "Land Berlin", "Germany", 52.5, 13.4},
                                       {"Berlin", "New Hampshire", "United States", 44.5, -71.2}};
    // The other Berlin lies in another country, so the labels differ without "Land Berlin".
    EXPECT_EQ(place_label(berlin[0], berlin), "Berlin, Germany");
    EXPECT_EQ(place_label(berlin[1], berlin), "Berlin, New Hampshire, United States");

    // A name longer than any place's is cut.
    const Place endless{std::string(1 << 20, 'n'), "R", "C", 0, 0};
    // The name is cut to 100 characters and three dots; the region and country still follow in
    // full.
    EXPECT_EQ(place_label(endless), std::string(100, 'n') + "..., R, C");
}

// A missing list, an empty one and a null all mean that nothing was found, which is no error.
// Another type in that place is refused, as the next test shows.
TEST(Geocoding, NoResultsMeansNoMatch) {
    for (const char* answer :
         {R"({"generationtime_ms":0.5})", R"({"results":[]})", R"({"results":null})"})
        EXPECT_TRUE(places_from_answer(parse_json(answer)).empty()) << answer;
}

// Every answer here gets through the parser, even the bare NaN, so the refusals come from
// places_from_answer. A number written as a string does not count as a latitude, and 200 lies
// beyond the 180 degrees a longitude can have.
TEST(Geocoding, OtherShapesAreRefused) {
    const struct {
        const char* answer;
        const char* error;
    } cases[] = {
        {"[]", "the answer is not an object"},
        {R"({"results":{}})", "'results' is not a list"},
        {R"({"results":[1]})", "a match is not an object"},
        {R"({"results":[{"latitude":1,"longitude":2}]})", "a match has no name"},
        {R"({"results":[{"name":"","latitude":1,"longitude":2}]})", "a match has no name"},
        {R"({"results":[{"name":"X","longitude":2}]})", "a match has no latitude"},
        {R"({"results":[{"name":"X","latitude":"1","longitude":2}]})", "a match has no latitude"},
        {R"({"results":[{"name":"X","latitude":1,"longitude":200}]})", "a match has longitude 200"},
        {R"({"results":[{"name":"X","latitude":NaN,"longitude":2}]})", "a match has latitude nan"},
    };
    for (const auto& c : cases) {
        try {
            places_from_answer(parse_json(c.answer));
            // Reached only if the call above returned. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << c.answer;
        } catch (const GeocodingAnswerError& e) {
            EXPECT_STREQ(e.what(), c.error) << c.answer;
        }
    }
}

// The search through the fetcher against a local HTTPS server: one result message, no log line.
class PlaceSearch : public ::testing::Test {
  protected:
    // Must stay above the server, which takes its certificate from it.
    nimbrel::testing::LocalServices local{"Geocoding Test CA"};
    nimbrel::testing::HttpsServer server{local.localhost()};
    std::shared_ptr<ResultQueue> q = std::make_shared<ResultQueue>();
    std::vector<std::string> logged;

    // Runs one search from start to end and checks what holds for success and failure alike: one
    // message and no log line. The message is popped without waiting, so it must be posted before
    // search_places returns.
    PlaceSearchResult search(const std::string& name) {
        // The 500 ms is the limit that the time-out text in the failure test names.
        const FeedEndpoints endpoints = local.endpoints(server, 500ms);
        Fetcher fetcher(
            q, [this](const std::string& line) { logged.push_back(line); }, endpoints);
        // The number 7 has no meaning of its own; it comes back in the result, which ties an
        // answer to its search.
        fetcher.search_places(7, name);
        auto message = q->try_pop();
        EXPECT_TRUE(message);
        EXPECT_FALSE(q->try_pop());
        EXPECT_TRUE(logged.empty());
        // A failed search is a PlaceSearchResult as well; a payload of another type would make
        // std::get throw.
        return std::get<PlaceSearchResult>(message->payload);
    }
};

TEST_F(PlaceSearch, FindsPlacesByANonAsciiName) {
    server.route("/v1/search",
                 {.body = nimbrel::testing::fixture("geocoding_zurich_handmade.json")});
    const PlaceSearchResult result = search("Zürich");
    EXPECT_EQ(result.search, 7U);
    EXPECT_EQ(result.error, "");
    ASSERT_EQ(result.places.size(), 3U);
    EXPECT_EQ(result.places[0].name, "Zürich");
    ASSERT_EQ(server.request_lines().size(), 1U);
    EXPECT_EQ(server.request_lines()[0],
              "GET /v1/search?name=Z%C3%BCrich&count=10&language=en&format=json HTTP/1.1");
}

// Goes through an error status, a time-out, a wrong shape and a body that is not JSON, each
// replacing the route before it. The texts stand alone, without the "fetch failed" opening that
// weather and earthquake errors have.
TEST_F(PlaceSearch, FailuresCarryTheClientsDescription) {
    server.route("/v1/search", {.status = 500, .reason = "Internal Server Error", .body = "{}"});
    EXPECT_EQ(search("Berlin").error, "HTTP Error 500: Internal Server Error");
    server.route("/v1/search", {.body = "{}", .mode = nimbrel::testing::Route::Mode::NoAnswer});
    EXPECT_EQ(search("Berlin").error, "timed out: no data for 500 ms");
    server.route("/v1/search", {.body = R"({"results":"many"})"});
    EXPECT_EQ(search("Berlin").error, "'results' is not a list");
    server.route("/v1/search", {.body = "<html>"});
    EXPECT_EQ(search("Berlin").error, "Expecting value at char 0");
}

}  // namespace
