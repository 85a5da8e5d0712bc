// SPDX-License-Identifier: GPL-3.0-or-later
// The window against a local server that sends answers far beyond any real one.
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "feeds/http_client.h"
#include "feeds/weather_client.h"
#include "foundation/files/file_io.h"
#include "foundation/text/values.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/https_server.h"
#include "support/local_services.h"
#include "support/widget_lookup.h"
#include "views/settings_tab.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::HttpsServer;
using nimbrel::testing::Route;

class LargeAnswerTest : public QObject {
    Q_OBJECT

    testing::LocalServices local{"Large Answer CA"};

  private slots:
    void initTestCase() { http_global_init(); }

    // Thirty megabytes of numbers in one array, valid JSON but no answer of either service: the
    // weather answer is refused for its size and the feed for its count of values, each on its
    // worker, and the window goes on meanwhile.
    void aHugeAnswerFailsCleanlyOffTheUiThread() {
        std::string numbers = "[";
        numbers.reserve(30'000'100);
        for (int i = 0; numbers.size() < 30'000'000; ++i) numbers += std::to_string(i % 1000) + ",";
        numbers += "0]";
        HttpsServer server(local.localhost());
        server.route("/v1/forecast", Route{.body = numbers});
        server.route("/feed/all_day.geojson", Route{.body = std::move(numbers)});
        AppHarness h;
        h.env.feeds = local.endpoints(server, 2000ms);
        NimbrelApp* app = h.start();
        app->core().feeds().queue()->put({std::string("Weather fetch failed: marker")});
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR Weather fetch failed: marker"), 1, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(
            h.count_logged("ERROR Weather fetch failed: answer larger than 1048576 bytes"), 2,
            60000);
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR Quakes fetch failed: Too many values"), 2,
                                  60000);
        QVERIFY(!app->core().weather().reading());
        QVERIFY(app->core().quakes().all().empty());
    }

    // Text from a broken or hostile feed reaches the log cut short and on one line of its own:
    // no line end, no terminal escape, however long the value.
    void textFromOutsideCannotForgeALogLine() {
        const std::string value =
            "\\u001b]0;owned\\u0007\\nFORGED LINE\\r" + std::string(2 << 20, 'x');
        HttpsServer server(local.localhost());
        server.route("/feed/all_day.geojson",
                     Route{.body = "{\"features\": [{\"geometry\": {\"coordinates\": [1, 2, 3]}, "
                                   "\"properties\": {\"time\": \"" +
                                   value + "\"}}]}"});
        AppHarness h;
        h.env.feeds = local.endpoints(server, 2000ms);
        h.start();
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR Quakes fetch failed: "), 2, 10000);
        const std::string log = read_file(h.env.log_path()).value();
        QVERIFY(log.find("\nFORGED") == std::string::npos);
        QVERIFY(log.find('\x1b') == std::string::npos);
        QVERIFY(log.find('\r') == std::string::npos);
        for (const QString& line : h.log_lines()) {
            QVERIFY2(line.size() < 300, qPrintable(line.left(100)));
            QVERIFY(line.startsWith("["));
        }
        QCOMPARE(h.count_logged("ERROR Quakes fetch failed: invalid time value: "
                                "'\\x1b]0;owned\\x07\\x0aFORGED LINE\\x0dxxxxxxxxxxxxxxxxx...'"),
                 2);
    }

    // A weather answer within every limit whose text, written out with its indentation, runs to
    // megabytes: the raw view, the clipboard and the preview get a bounded part with a note,
    // and the snapshot holds the whole answer, written off the UI thread.
    void aDeeplyNestedWeatherAnswerIsShownInPartAndSavedWhole() {
        std::string deep = std::string(60, '[') + "1" + std::string(60, ']');
        std::string answer = R"({"current_weather": {"temperature": 1.5, "windspeed": 2.0,
            "winddirection": 3, "weathercode": 0, "time": "2026-12-17T12:00"}, "deep": [)";
        for (int i = 0; i < 800; ++i) answer += (i == 0 ? "" : ",") + deep;
        answer += "]}";
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        QVERIFY(h.deliver({weather_from_answer(parse_json(answer), "Deep", 1, 2, utc_now())}));

        const QString note = "[cut here: the text goes on past its first 262144 bytes]";
        const QString raw = child<QPlainTextEdit>(app, "weather_raw")->toPlainText();
        QVERIFY(raw.endsWith(note));
        QVERIFY(raw.size() <= 262144 + note.size() + 1);
        QVERIFY(raw.startsWith("{\n  \"current_weather\": {"));

        click(app, "btn_copy_weather_json");
        QVERIFY(QGuiApplication::clipboard()->text().endsWith(note));
        QCOMPARE(QGuiApplication::clipboard()->text().size(), raw.size());
        click(app, "btn_dump_preview");
        const QString preview = child<QPlainTextEdit>(app, "preview")->toPlainText();
        QVERIFY(preview.endsWith(note + "\n"));
        QVERIFY(preview.size() < 262144 + 200);

        const QString target = QString::fromStdString((h.dir() / "snapshot.json").string());
        h.dialogs->expect(testing::ExpectSave{"Save Snapshot", target});
        app->nb()->setCurrentWidget(app->tab_settings());
        click(app, "btn_save_snapshot");
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("SAVE snapshot -> " + target), 1, 30000);
        const Json saved = parse_json(read_file(h.dir() / "snapshot.json").value());
        const Json* weather = saved.as_object().find("weather");
        QVERIFY(weather != nullptr);
        const Json* deep_saved = weather->as_object().find("deep");
        QVERIFY(deep_saved != nullptr);
        QCOMPARE(deep_saved->as_array().size(), std::size_t{800});
    }
};

QTEST_MAIN(LargeAnswerTest)
#include "large_answer_test.moc"
