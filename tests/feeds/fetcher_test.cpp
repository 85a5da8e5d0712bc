// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/fetcher.h"

#include <gtest/gtest.h>

#include <mutex>

#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/local_services.h"

namespace nimbrel {
namespace {

// A warnings fetch of the place alone: the weather service, no alert server.
WarningsAsk ask_at(double lat, double lon) {
    // Fields other than the place keep their default values, so a test that needs more must set it
    // on the returned ask.
    WarningsAsk ask;
    ask.place = {lat, lon};
    return ask;
}

using namespace std::chrono_literals;
using testing::HttpsServer;
using testing::Route;

// Runs a Fetcher against a local HTTPS server and collects what it hands out: results in the
// queue, log lines in `lines`. The tests pop the queue straight after a fetch without waiting, so
// they rely on a fetch having posted its result before it returns. A test adds routes of its own
// to the two set up here, and setting a path a second time replaces its answer.
class FetcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        http_global_init();
        // The server member is already constructed when SetUp runs, so it can take routes here.
        // These two answers serve the default arguments of make_fetcher.
        server.route("/v1/forecast",
                     Route{.body = testing::fixture("open_meteo_current_london.json")});
        server.route("/feed/all_day.geojson",
                     Route{.body = testing::fixture("usgs_all_day.geojson")});
    }

    // The earthquake feeds are files in a folder; `quakes_folder` ends with a slash.
    Fetcher make_fetcher(const std::string& weather_path = "/v1/forecast",
                         const std::string& quakes_folder = "/feed/") {
        // The feed's name and ".geojson" are joined directly to the folder address, so a folder
        // without its final slash would give a wrong path. The service addresses not listed here
        // keep their defaults, which is why tests of other services set theirs by hand.
        FeedEndpoints endpoints{server.url(weather_path), server.url(quakes_folder),
                                HttpOptions{1000ms, bundle.string()}};
        // The log callback captures the fixture, so the fetcher must not outlive the test. The
        // tests use it as a temporary or a local.
        return Fetcher(
            queue,
            [this](const std::string& line) {
                // Keeps appends to `lines` apart, whichever thread the callback runs on.
                std::lock_guard lock(mutex);
                // The FETCH line must come before anything is posted.
                lines.push_back(line + (queue->try_pop() ? " (after a result!)" : ""));
            },
            endpoints);
    }

    ResultMessage only_message() {
        auto message = queue->try_pop();
        EXPECT_TRUE(message);
        EXPECT_FALSE(queue->try_pop()) << "more than one message";
        return message ? std::move(*message) : ResultMessage{std::string("none")};
    }

    // A plain string as payload is how the weather and earthquake fetches report failure. For
    // another payload this records a test failure and gives an empty string, so the caller's check
    // of the text fails as well instead of reading a missing value.
    std::string error_of(const ResultMessage& m) {
        EXPECT_TRUE(std::holds_alternative<std::string>(m.payload));
        auto* text = std::get_if<std::string>(&m.payload);
        return text ? *text : "";
    }

    // The order of these members matters: `bundle` refers into `local`, and the server takes its
    // certificate from it, so `local` must be built first. Destruction runs the other way, and the
    // server goes before the services it was made from.
    testing::LocalServices local{"Fetcher Test CA"};
    const std::filesystem::path& bundle = local.bundle();
    HttpsServer server{local.localhost()};
    // Every fetcher a test makes gets this same queue, so results outlive the temporary fetchers
    // that posted them.
    std::shared_ptr<ResultQueue> queue = std::make_shared<ResultQueue>();
    std::mutex mutex;
    std::vector<std::string> lines;
};

// The forecast posts one result, for the place asked about, and writes no log line.
TEST_F(FetcherTest, ForecastPostsOneResultAndLogsNothing) {
    server.route("/forecast", Route{.body = testing::fixture("open_meteo_forecast_london.json")});
    FeedEndpoints endpoints{server.url("/v1/forecast"), server.url("/feed/"),
                            HttpOptions{1000ms, bundle.string()}};
    // The braces above do not set the forecast address. Without this line it would stay at its
    // default, the public service, and the test would leave the machine.
    endpoints.forecast_url = server.url("/forecast");
    // This callback records lines without popping the queue, unlike the one in make_fetcher.
    Fetcher fetcher(
        queue, [this](const std::string& line) { lines.push_back(line); }, endpoints);
    fetcher.fetch_forecast(51.5, -0.12);
    ResultMessage m = only_message();
    ASSERT_TRUE(std::holds_alternative<ForecastResult>(m.payload));
    const auto& result = std::get<ForecastResult>(m.payload);
    EXPECT_EQ(result.lat, 51.5);
    ASSERT_TRUE(result.forecast);
    // Seven days of 24 hours make 168.
    EXPECT_EQ(result.forecast->hours.size(), 168u);
    EXPECT_TRUE(result.error.empty());
    // Just the start is compared, up to the first hourly value, so the rest of the list may change
    // without touching this test.
    EXPECT_TRUE(server.request_lines().at(0).starts_with(
        "GET /forecast?latitude=51.5&longitude=-0.12&hourly=temperature_2m,"));

    // The same address now fails. The failure still arrives as a ForecastResult, with no forecast
    // and a filled error, not as the plain string a failed weather fetch posts.
    server.route("/forecast", Route{.status = 500, .reason = "Oops", .body = "{}"});
    fetcher.fetch_forecast(51.5, -0.12);
    const auto failed = std::get<ForecastResult>(only_message().payload);
    EXPECT_FALSE(failed.forecast);
    EXPECT_NE(failed.error.find("500"), std::string::npos) << failed.error;
    // Checked at the end so that it covers the successful fetch and the failed one.
    EXPECT_TRUE(lines.empty());
}

// The warnings ask once per place whether the service covers it, send the headers the service
// asks for, and write no log line.
TEST_F(FetcherTest, WarningsAskForCoverageOnceThenForTheWarnings) {
    // The coverage question carries the place in its path with four decimals: 37.7749 stays as it
    // is, while the 10, 10 asked for further down becomes 10.0000,10.0000.
    server.route("/nws/points/37.7749,-122.4194",
                 Route{.body = testing::fixture("nws_points_sf.json")});
    // A 404 to the coverage question is an answer, "not covered", and not a failure. The 500 used
    // later is one.
    server.route("/nws/points/52.5244,13.4105",
                 Route{.status = 404,
                       .reason = "Not Found",
                       .body = testing::fixture("nws_points_outside.json")});
    server.route("/nws/alerts/active", Route{.body = testing::fixture("nws_alerts_sf.json")});
    FeedEndpoints endpoints{server.url("/v1/forecast"), server.url("/feed/"),
                            HttpOptions{1000ms, bundle.string()}};
    // This is the base address; the fetcher adds "/points/..." and "/alerts/active" to it.
    endpoints.warnings_url = server.url("/nws");
    Fetcher fetcher(
        queue, [this](const std::string& line) { lines.push_back(line); }, endpoints);

    // The memory belongs to the caller, one for each place, and the fetch writes the coverage it
    // learned into it. Sharing one between places would carry the first place's coverage over to
    // the next.
    PlaceWarningsMemory san_francisco;
    fetcher.fetch_warnings(ask_at(37.7749, -122.4194), san_francisco);
    // Two requests were made, for the coverage and for the warnings, yet they end in one message.
    auto result = std::get<WarningsResult>(only_message().payload);
    EXPECT_EQ(result.coverage, Coverage::Covered);
    EXPECT_EQ(san_francisco.coverage.load(), Coverage::Covered);
    // This must be an ASSERT, because the next line reads through the optional.
    ASSERT_TRUE(result.warnings) << result.error;
    EXPECT_EQ(result.warnings->size(), 3u);
    // The head belongs to the latest request, here the one for the warnings.
    const std::string head = server.last_request_head();
    EXPECT_NE(head.find("Accept: application/geo+json"), std::string::npos) << head;
    EXPECT_NE(head.find("User-Agent: Nimbrel/"), std::string::npos) << head;
    // The memory already says Covered, so this call goes straight to the warnings. That gives
    // three requests in all: one for the coverage and two for the warnings.
    fetcher.fetch_warnings(ask_at(37.7749, -122.4194), san_francisco);
    EXPECT_TRUE(std::get<WarningsResult>(only_message().payload).warnings);
    EXPECT_EQ(
        server.request_lines(),
        (std::vector<std::string>{"GET /nws/points/37.7749,-122.4194 HTTP/1.1",
                                  "GET /nws/alerts/active?point=37.7749,-122.4194 HTTP/1.1",
                                  "GET /nws/alerts/active?point=37.7749,-122.4194 HTTP/1.1"}));

    // Not covered: said so, and the warnings are not asked for.
    PlaceWarningsMemory berlin;
    fetcher.fetch_warnings(ask_at(52.5244, 13.4105), berlin);
    result = std::get<WarningsResult>(only_message().payload);
    // A place outside the service is told by the coverage alone: there are no warnings and no
    // error text either.
    EXPECT_EQ(result.coverage, Coverage::NotCovered);
    EXPECT_FALSE(result.warnings);
    EXPECT_TRUE(result.error.empty());
    // The three requests from before and one coverage question; a request for Berlin's warnings
    // would make it five.
    EXPECT_EQ(server.request_lines().size(), 4u);

    // Another failure of the coverage question is a failure, and asked again next time.
    server.route("/nws/points/10.0000,10.0000", Route{.status = 500, .reason = "Busy"});
    PlaceWarningsMemory elsewhere;
    fetcher.fetch_warnings(ask_at(10, 10), elsewhere);
    result = std::get<WarningsResult>(only_message().payload);
    EXPECT_EQ(result.coverage, Coverage::Unknown);
    EXPECT_EQ(elsewhere.coverage.load(), Coverage::Unknown);
    // The text is put together from the status and the reason the route gave.
    EXPECT_EQ(result.error, "HTTP Error 500: Busy");
    EXPECT_TRUE(lines.empty());
}

// The same address answers twice, first with a real reading and then with a wrong shape. Both
// outcomes arrive as an AirResult, and neither writes a log line.
TEST_F(FetcherTest, AirPostsOneResultAndLogsNothing) {
    server.route("/air", Route{.body = testing::fixture("open_meteo_air_quality_sf.json")});
    FeedEndpoints endpoints{server.url("/v1/forecast"), server.url("/feed/"),
                            HttpOptions{1000ms, bundle.string()}};
    endpoints.air_quality_url = server.url("/air");
    Fetcher fetcher(
        queue, [this](const std::string& line) { lines.push_back(line); }, endpoints);
    fetcher.fetch_air(37.7749, -122.4194);
    const auto result = std::get<AirResult>(only_message().payload);
    ASSERT_TRUE(result.air) << result.error;
    EXPECT_EQ(result.air->us_aqi, 42);
    EXPECT_EQ(result.lat, 37.7749);
    // "[]" is valid JSON, so the parser takes it and the refusal comes from the check of the
    // answer's shape.
    server.route("/air", Route{.body = "[]"});
    fetcher.fetch_air(37.7749, -122.4194);
    EXPECT_EQ(std::get<AirResult>(only_message().payload).error, "the answer is not an object");
    EXPECT_TRUE(lines.empty());
}

// The comparison of `lines` also proves the order of events: had the result been queued before the
// line was logged, the callback would have added " (after a result!)" and the texts would differ.
TEST_F(FetcherTest, WeatherSuccessPostsOneSnapshot) {
    make_fetcher().fetch_weather(37.7749, -122.4194, "SF Bay (Default)");
    EXPECT_EQ(lines, std::vector<std::string>{
                         "FETCH weather lat=37.7749 lon=-122.4194 label='SF Bay (Default)'"});
    ResultMessage m = only_message();
    ASSERT_TRUE(std::holds_alternative<WeatherSnapshot>(m.payload));
    const auto& snap = std::get<WeatherSnapshot>(m.payload);
    // The reading is London's although San Francisco was asked for, since the server picks its
    // answer by path and ignores the query.
    EXPECT_EQ(snap.temperature_c, 14.1);
    EXPECT_EQ(snap.location_label, "SF Bay (Default)");
    EXPECT_EQ(server.request_lines().at(0),
              "GET /v1/forecast?latitude=37.7749&longitude=-122.4194&current_weather=true&"
              "timezone=UTC HTTP/1.1");
}

// The places beside the watched one: one request for all, one result, no log line.
TEST_F(FetcherTest, PlacesWeatherIsOneRequestAndLogsNothing) {
    // For several places the service answers with a list, built here from two stored single
    // answers. Their temperatures differ, 7.2 and 14.1, so a mix-up of the order would show.
    server.route(
        "/v1/forecast",
        Route{.body = std::string("[").append(testing::fixture("open_meteo_current_berlin.json")) +
                      "," + testing::fixture("open_meteo_current_london.json") + "]"});
    const std::vector<SavedPlace> places = {{"Office", 52.52, 13.44}, {"Site", 51.49, -0.13}};
    make_fetcher().fetch_places_weather(places);
    const auto result = std::get<PlacesWeatherResult>(only_message().payload);
    ASSERT_EQ(result.readings.size(), 2u) << result.error;
    EXPECT_EQ(result.places, places);
    // The label is the saved place's own name, matched to the reading by position.
    EXPECT_EQ(result.readings[0].location_label, "Office");
    EXPECT_EQ(result.readings[0].temperature_c, 7.2);
    EXPECT_EQ(result.readings[1].temperature_c, 14.1);
    EXPECT_EQ(server.request_lines().size(), 1u);
    // The latitudes share one parameter and the longitudes another, in the order of the places,
    // with the commas between them encoded as %2C.
    EXPECT_EQ(server.request_lines().at(0),
              "GET /v1/forecast?latitude=52.52%2C51.49&longitude=13.44%2C-0.13&current_weather="
              "true&timezone=UTC HTTP/1.1");
    // An answer for another number of places is no answer.
    make_fetcher().fetch_places_weather({places[0], places[1], {"Third", 1, 2}});
    // The route still gives two readings, so asking for three yields none at all, rather than two
    // good ones and a gap.
    const auto short_one = std::get<PlacesWeatherResult>(only_message().payload);
    EXPECT_TRUE(short_one.readings.empty());
    EXPECT_EQ(short_one.error, "the answer holds 2 places, not 3");
    EXPECT_TRUE(lines.empty());
}

// The log line has four decimals, so 12.34567 reads 12.3457 and 38.0 reads 38.0000. The request
// must not be built from those rounded texts, or the place asked for would shift.
TEST_F(FetcherTest, FetchLineRoundsButTheRequestKeepsEveryDigit) {
    make_fetcher().fetch_weather(12.34567, 38.0, "x");
    EXPECT_EQ(lines.at(0), "FETCH weather lat=12.3457 lon=38.0000 label='x'");
    EXPECT_NE(server.request_lines().at(0).find("latitude=12.34567&longitude=38.0&"),
              std::string::npos);
}

TEST_F(FetcherTest, QuakesSuccessPostsTheSortedEvents) {
    make_fetcher().fetch_quakes();
    EXPECT_EQ(lines, std::vector<std::string>{"FETCH quakes feed=all_day"});
    ResultMessage m = only_message();
    ASSERT_TRUE(std::holds_alternative<std::vector<QuakeEvent>>(m.payload));
    // The feed's name sits on the message and not in the payload, so a failed fetch can carry it
    // too.
    EXPECT_EQ(m.feed, "all_day");
    EXPECT_EQ(std::get<std::vector<QuakeEvent>>(m.payload).size(), 151u);
    EXPECT_EQ(server.request_lines().at(0), "GET /feed/all_day.geojson HTTP/1.1");
}

// Asked for a place, the worker surveys the events for it, as the UI thread would, and for the
// places beside it in their order; a failure carries no survey.
TEST_F(FetcherTest, QuakesSurveyedForThePlaceAskedFor) {
    const GeoPoint place{19.4, -155.3};  // beside the day's Hawaiian events
    // The place itself is listed again as the second of the others. Its survey there must agree
    // with the main one, while London, far from the events, must have felt nothing.
    const std::vector<GeoPoint> others = {{51.5, -0.12}, place};
    make_fetcher().fetch_quakes(DEFAULT_QUAKE_FEED, place, others);
    ResultMessage m = only_message();
    // The entries are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(m.other_surveys.size(), 2u);
    EXPECT_EQ(m.other_surveys[0].place, others[0]);
    EXPECT_TRUE(m.other_surveys[0].survey.felt_here.empty());
    EXPECT_EQ(m.other_surveys[1].place, place);
    EXPECT_EQ(m.other_surveys[1].survey.felt_here.size(), m.survey->survey.felt_here.size());
    ASSERT_TRUE(m.survey.has_value());
    EXPECT_EQ(m.survey->place, place);
    // The expected survey is worked out here from the posted events themselves, so the test
    // compares two runs over the same list.
    const QuakeSurvey expected = survey_quakes(std::get<std::vector<QuakeEvent>>(m.payload), place);
    EXPECT_EQ(m.survey->survey.strongest, expected.strongest);
    ASSERT_EQ(m.survey->survey.felt_here.size(), expected.felt_here.size());
    // Without this, two empty surveys would agree and the comparison would prove nothing.
    EXPECT_FALSE(expected.felt_here.empty());
    EXPECT_EQ(m.survey->survey.felt_here.front().index, expected.felt_here.front().index);

    // No place was given, so the events come without a survey.
    make_fetcher().fetch_quakes();
    EXPECT_FALSE(only_message().survey.has_value());
    // Nothing is routed under "/nowhere/", so this fetch fails even though it asks for surveys.
    make_fetcher("/v1/forecast", "/nowhere/").fetch_quakes(DEFAULT_QUAKE_FEED, place, others);
    ResultMessage failed = only_message();
    EXPECT_FALSE(error_of(failed).empty());
    EXPECT_FALSE(failed.survey.has_value());
    EXPECT_TRUE(failed.other_surveys.empty());
}

// Another feed is another file of the folder; the line and the result name it, also when the
// fetch fails.
TEST_F(FetcherTest, ChosenFeedIsAskedForAndNamed) {
    // The file name joins level and period: M2_5 and Week give "2.5_week". The day's events serve
    // as its content, since the test looks at names and not at the events.
    server.route("/feed/2.5_week.geojson", Route{.body = testing::fixture("usgs_all_day.geojson")});
    make_fetcher().fetch_quakes({QuakeLevel::M2_5, QuakePeriod::Week});
    ResultMessage week = only_message();
    EXPECT_TRUE(std::holds_alternative<std::vector<QuakeEvent>>(week.payload));
    EXPECT_EQ(week.feed, "2.5_week");
    EXPECT_EQ(server.request_lines().at(0), "GET /feed/2.5_week.geojson HTTP/1.1");
    // This feed has no route, so its fetch fails. The log line is written all the same, because it
    // comes before the request.
    make_fetcher().fetch_quakes({QuakeLevel::Significant, QuakePeriod::Month});
    EXPECT_EQ(lines, (std::vector<std::string>{"FETCH quakes feed=2.5_week",
                                               "FETCH quakes feed=significant_month"}));
    ResultMessage month = only_message();
    EXPECT_TRUE(error_of(month).starts_with("Quakes fetch failed: ")) << error_of(month);
    EXPECT_EQ(month.feed, "significant_month");
}

// Runs the weather and the earthquake fetch through failures of status, of parsing and of content.
// Each must post a single text that starts with the fetch's name and contains the cause.
TEST_F(FetcherTest, FailuresPostOneErrorWithTheirCause) {
    // Each answer at a weather path and as the day's feed in the folder of that name.
    const auto both = [this](const std::string& path, const Route& route) {
        // "/boom", for example, is also set as "/boom/all_day.geojson", so the earthquake loop can
        // use "/boom/" as its folder.
        server.route(path, route);
        server.route(path + "/all_day.geojson", route);
    };
    both("/missing", Route{.status = 404, .reason = "Not Found"});
    both("/boom", Route{.status = 500, .reason = "Internal Server Error"});
    // No error status is given here, so the transfer succeeds and the failure arises when the body
    // is parsed.
    both("/html", Route{.body = "<html>"});
    // This and the next route are used by the weather loop alone, so they need no file in a feed
    // folder.
    server.route("/empty", Route{.body = ""});
    server.route("/nullcw", Route{.body = R"({"current_weather": null})"});
    // The JSON and its outer shape are right and just the inner "properties" is null; the message
    // has to name that field.
    both("/badprops", Route{.body = R"({"features": [{"properties": null,
                                        "geometry": {"coordinates": [1, 2, 3]}}]})"});
    struct Case {
        const char* path;
        const char* cause;
    };
    for (const Case& c : {Case{"/missing", "404"}, Case{"/boom", "500"}, Case{"/html", "char 0"},
                          Case{"/empty", "Expecting value"}, Case{"/nullcw", "current_weather"}}) {
        // The message is popped before the next case starts, so only_message never meets the
        // result of an earlier one.
        make_fetcher(c.path).fetch_weather(1, 2, "x");
        std::string error = error_of(only_message());
        EXPECT_TRUE(error.starts_with("Weather fetch failed: ")) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
    for (const Case& c : {Case{"/missing", "404"}, Case{"/boom", "500"}, Case{"/html", "char 0"},
                          Case{"/badprops", "properties"}}) {
        make_fetcher("/v1/forecast", std::string(c.path) + "/").fetch_quakes();
        std::string error = error_of(only_message());
        EXPECT_TRUE(error.starts_with("Quakes fetch failed: ")) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
    for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("FETCH ")) << line;
    // Five weather cases and four earthquake cases, one line for each although all of them failed.
    EXPECT_EQ(lines.size(), 9u);
}

// Builds its own endpoints, since make_fetcher can point only at the running server. The test
// needs port 1 of the local machine to have no listener.
TEST_F(FetcherTest, NoNetworkAtAllIsAnError) {
    Fetcher fetcher(
        queue, [](const std::string&) {},
        FeedEndpoints{"https://127.0.0.1:1/v1/forecast", "https://127.0.0.1:1/feed/",
                      HttpOptions{1000ms, bundle.string()}});
    fetcher.fetch_weather(1, 2, "x");
    fetcher.fetch_quakes();
    // Both fetches share the queue, and it gives their messages back in the order they were
    // posted.
    EXPECT_TRUE(error_of(*queue->try_pop()).starts_with("Weather fetch failed: "));
    EXPECT_TRUE(error_of(*queue->try_pop()).starts_with("Quakes fetch failed: "));
}

// A feed just over 32 MiB fails the fetch; the server sends it a mebibyte at a time.
TEST_F(FetcherTest, FeedLargerThanItsLimitFails) {
    // The piece is 1,048,577 bytes, and 32 of them make 33,554,464, which is 32 bytes over the
    // limit of 33,554,432. Without the extra byte the total would land exactly on the limit.
    const std::string mebibyte_and_one((std::size_t{1} << 20) + 1, ' ');
    server.route("/huge/all_day.geojson",
                 Route{.body = mebibyte_and_one, .mode = Route::Mode::Repeat, .repeat = 32});
    // Five seconds instead of one, as far more data than in the other tests has to pass.
    FeedEndpoints endpoints{server.url("/v1/forecast"), server.url("/huge/"),
                            HttpOptions{5000ms, bundle.string()}};
    Fetcher(
        queue, [](const std::string&) {}, endpoints)
        .fetch_quakes();
    EXPECT_EQ(error_of(only_message()), "Quakes fetch failed: answer larger than 33554432 bytes");
}

// Answers that are small on the wire but would grow once read or shown: nested far deeper than
// any real answer, or a long list of tiny values. Each is refused while it is read.
TEST_F(FetcherTest, AnswersNestedTooDeepOrOfTooManyValuesAreRefused) {
    // The outer object is the first level and the brackets add depth - 1 more, so nested(64) is 64
    // levels deep. The weather part is complete, which leaves the depth as the one reason to
    // refuse the answer.
    const auto nested = [](int depth) {
        return R"({"current_weather": {"temperature": 1, "windspeed": 2, "winddirection": 3,
                   "weathercode": 0, "time": "2026-12-17T12:00"}, "deep": )" +
               std::string(static_cast<std::size_t>(depth - 1), '[') +
               std::string(static_cast<std::size_t>(depth - 1), ']') + "}";
    };
    // These two sit on either side of the limit: 64 levels are still read, 65 are not.
    server.route("/deepest", Route{.body = nested(64)});
    server.route("/too-deep", Route{.body = nested(65)});
    server.route("/hostile", Route{.body = nested(998)});
    make_fetcher("/deepest").fetch_weather(1, 2, "x");
    EXPECT_TRUE(std::holds_alternative<WeatherSnapshot>(only_message().payload));
    for (const char* path : {"/too-deep", "/hostile"}) {
        make_fetcher(path).fetch_weather(1, 2, "x");
        const std::string error = error_of(only_message());
        EXPECT_TRUE(error.starts_with("Weather fetch failed: Nesting too deep")) << error;
    }

    // The text starts with one zero and the loop adds as many as the limit allows, so the list
    // holds one number too many.
    std::string zeros = "[0";
    for (std::size_t i = 1; i <= QUAKES_MAX_ANSWER_VALUES; ++i) zeros += ",0";
    zeros += "]";
    server.route("/zeros/all_day.geojson", Route{.body = zeros});
    make_fetcher("/v1/forecast", "/zeros/").fetch_quakes();
    const std::string error = error_of(only_message());
    EXPECT_TRUE(error.starts_with("Quakes fetch failed: Too many values")) << error;
}

}  // namespace
}  // namespace nimbrel

namespace nimbrel {
namespace {

// Looks at a default-constructed FeedEndpoints and sends nothing. It pins the addresses that a
// test's endpoints fall back to where they are not set.
TEST(FeedEndpointsTest, ProductionServicesAndTheTwelveSecondLimit) {
    const FeedEndpoints production;
    EXPECT_EQ(production.weather_url, "https://api.open-meteo.com/v1/forecast");
    // Joined in the way the fetcher does it, which also proves that the default folder ends with a
    // slash.
    EXPECT_EQ(production.quake_feeds_url + quake_feed_name(DEFAULT_QUAKE_FEED) + ".geojson",
              "https://earthquake.usgs.gov/earthquakes/feed/v1.0/summary/all_day.geojson");
    EXPECT_EQ(production.forecast_url, "https://api.open-meteo.com/v1/forecast");
    EXPECT_EQ(production.http.timeout, std::chrono::milliseconds(12000));
    EXPECT_TRUE(production.http.ca_bundle.empty());  // the system's trusted certificates
}

}  // namespace
}  // namespace nimbrel
