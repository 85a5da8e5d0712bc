// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPushButton>
#include <QTest>

#include "feeds/http_client.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/local_services.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::AppHarness;
using nimbrel::testing::HttpsServer;
using nimbrel::testing::Route;

// The window against a local HTTPS server that serves the real answers.
class FetchingTest : public QObject {
    Q_OBJECT

    testing::LocalServices local{"Window Test CA"};

    void point_at(AppHarness& h, const HttpsServer& server) {
        h.env.feeds = local.endpoints(server, 2000ms);
    }

    // The real answers, held back until the test lets them go.
    static void serve_fixtures(HttpsServer& server) {
        server.route(
            "/v1/forecast",
            Route{.body = testing::fixture("open_meteo_current_london.json"), .held = true});
        server.route("/feed/all_day.geojson",
                     Route{.body = testing::fixture("usgs_all_day.geojson"), .held = true});
    }

    // The start-up fetches: two of each feed, since no answer comes before the first refresh
    // check; then their answers.
    static void settle_start_up(AppHarness& h, HttpsServer& server) {
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.request_lines().size()), 4, 3000);
        server.release_held();
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("OK "), 4, 5000);
    }

  private slots:
    void initTestCase() { http_global_init(); }

    void bothFeedsArriveThroughTheQueue() {
        HttpsServer server(local.localhost());
        serve_fixtures(server);
        AppHarness h;
        TimePoint now = utc_now();
        h.env.clock = [&now] { return now; };
        point_at(h, server);
        NimbrelApp* app = h.start();
        // Each feed is asked twice: by the constructor and by the first refresh check, which
        // stamps both times; the answers, once they come, stamp them again.
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.request_lines().size()), 4, 3000);
        const double weather_checked = app->core().feeds().last_fetch(Feed::Weather);
        const double quakes_checked = app->core().feeds().last_fetch(Feed::Quakes);
        QVERIFY(weather_checked > 0 && quakes_checked > 0);
        now += std::chrono::seconds(2);
        server.release_held();
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("OK weather tempC=14.1 windKmh=14.4 code=0"), 2,
                                  5000);
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("OK quakes count=151"), 2, 5000);
        QCOMPARE(app->core().weather().reading()->temperature_c, 14.1);
        QCOMPARE(app->core().quakes().all().size(), std::size_t{151});
        QCOMPARE(app->core().feeds().last_fetch(Feed::Weather), weather_checked + 2);
        QCOMPARE(app->core().feeds().last_fetch(Feed::Quakes), quakes_checked + 2);
        QCOMPARE(h.count_logged("FETCH weather lat=37.7749 lon=-122.4194 label='SF Bay (Default)'"),
                 2);
        QCOMPARE(h.count_logged("FETCH quakes feed=all_day"), 2);
        QCOMPARE(server.request_lines().size(), std::size_t{4});
    }

    void refreshAllTwiceStartsFourFetches() {
        HttpsServer server(local.localhost());
        serve_fixtures(server);
        AppHarness h;
        point_at(h, server);
        NimbrelApp* app = h.start();
        settle_start_up(h, server);
        const int fetched = h.count_logged("FETCH ");
        QCOMPARE(fetched, 4);
        QTest::mouseClick(app->btn_fetch_all(), Qt::LeftButton);
        QTest::mouseClick(app->btn_fetch_all(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("OK "), fetched + 4, 5000);
        QCOMPARE(h.count_logged("FETCH weather") + h.count_logged("FETCH quakes"), fetched + 4);
        QCOMPARE(h.count_logged("OK weather"), h.count_logged("FETCH weather"));
        QCOMPARE(h.count_logged("OK quakes"), h.count_logged("FETCH quakes"));
    }

    // Two fetches of a feed under way: a third asked for is skipped, and nothing piles up while
    // the server keeps them waiting; once they end, fetches start again.
    void atMostTwoFetchesOfAFeedAreUnderWay() {
        HttpsServer server(local.localhost());
        serve_fixtures(server);
        AppHarness h;
        point_at(h, server);
        NimbrelApp* app = h.start();
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.request_lines().size()), 4, 3000);
        QCOMPARE(app->core().feeds().in_flight(Feed::Weather), 2);
        QCOMPARE(app->core().feeds().in_flight(Feed::Quakes), 2);
        QTest::mouseClick(app->btn_fetch_all(), Qt::LeftButton);
        QTest::qWait(300);  // time enough for a worker to have asked
        QCOMPARE(server.request_lines().size(), std::size_t{4});
        QCOMPARE(h.count_logged("FETCH "), 4);

        server.release_held();
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("OK "), 4, 5000);
        QTRY_COMPARE(app->core().feeds().in_flight(Feed::Weather) +
                         app->core().feeds().in_flight(Feed::Quakes),
                     0);
        QTest::mouseClick(app->btn_fetch_all(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("OK "), 6, 5000);
        QCOMPARE(h.count_logged("FETCH "), 6);
    }

    void windowStaysResponsiveWhileFetchesHang() {
        AppHarness h;  // outlives the server, whose end releases the hanging workers
        HttpsServer server(local.localhost());
        server.route("/v1/forecast", Route{.mode = Route::Mode::NoAnswer});
        server.route("/feed/all_day.geojson", Route{.mode = Route::Mode::NoAnswer});
        point_at(h, server);
        NimbrelApp* app = h.start();
        app->core().feeds().queue()->put({std::string("Weather fetch failed: marker")});
        // The pump keeps running on the UI thread while all four fetches wait.
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR Weather fetch failed: marker"), 1, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.request_lines().size()), 4, 2000);
        QCOMPARE(h.count_logged("OK "), 0);
    }
};

QTEST_MAIN(FetchingTest)
#include "fetching_test.moc"
