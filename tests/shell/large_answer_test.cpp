// SPDX-License-Identifier: GPL-3.0-or-later
// The window against a local server that sends answers far beyond any real one.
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

class LargeAnswerTest : public QObject {
    Q_OBJECT

    testing::LocalServices local{"Large Answer CA"};

  private slots:
    void initTestCase() { http_global_init(); }

    // Fifty megabytes of numbers in one array, valid JSON but no answer of either service: the
    // weather answer is refused for its size, the feed is read on its worker and holds no
    // events, and the window goes on meanwhile.
    void aHugeAnswerFailsCleanlyOffTheUiThread() {
        std::string numbers = "[";
        numbers.reserve(50'000'100);
        for (int i = 0; numbers.size() < 50'000'000; ++i) numbers += std::to_string(i % 1000) + ",";
        numbers += "0]";
        HttpsServer server(local.localhost());
        server.route("/v1/forecast", Route{.body = numbers});
        server.route("/feed/all_day.geojson", Route{.body = std::move(numbers)});
        AppHarness h;
        h.env.feeds = local.endpoints(server, 2000ms);
        NimbrelApp* app = h.start();
        app->q()->put({std::string("Weather fetch failed: marker")});
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR Weather fetch failed: marker"), 1, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(
            h.count_logged("ERROR Weather fetch failed: answer larger than 1048576 bytes"), 2,
            60000);
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("OK quakes count=0"), 2, 60000);
        QVERIFY(!app->last_weather());
        QVERIFY(app->last_quakes().empty());
    }
};

QTEST_MAIN(LargeAnswerTest)
#include "large_answer_test.moc"
