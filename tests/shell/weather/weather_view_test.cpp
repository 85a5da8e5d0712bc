// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "feeds/http_client.h"
#include "feeds/weather_client.h"
#include "foundation/text/values.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/local_services.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::ExpectInformation;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;
using nimbrel::testing::sample_weather;

namespace {

// Checks what the window's weather labels, raw JSON view and preview show for a given reading, and
// what the copy and dump buttons do with it. Most tests start a fresh AppHarness, let it settle,
// then deliver a hand-made snapshot and read the widgets by name; the London test has the app
// fetch its answer from a local HTTPS server instead. A dialog has to be announced to the harness
// before the click that raises it, and all_used() then confirms that it appeared.
QString view_text(const NimbrelApp* app, const char* name) {
    return child<QPlainTextEdit>(app, name)->toPlainText();
}

}  // namespace

class WeatherViewTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this once before the first test, so the HTTP library is set up before any app
    // starts.
    void initTestCase() { http_global_init(); }

    // Neither settles nor delivers, so the labels are read as they stand right after the start.
    void waitsWithItsInitialTexts() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QCOMPARE(label_text(app, "w_loc"), QString("SF Bay (Default)  (37.7749, -122.4194)"));
        QCOMPARE(label_text(app, "w_temp"), QString("Temp: --"));
        QCOMPARE(label_text(app, "w_wind"), QString("Wind: --"));
        QCOMPARE(label_text(app, "w_code"), QString("Code: --"));
        QCOMPARE(label_text(app, "w_fetched"), QString("Fetched: --"));
        auto* raw = child<QPlainTextEdit>(app, "weather_raw");
        QCOMPARE(raw->toPlainText(), QString("{\n  \"status\": \"waiting\"\n}\n"));
        QVERIFY(raw->isReadOnly());
        QCOMPARE(raw->accessibleName(), QString("Weather Telemetry (Raw JSON)"));
    }

    // Each row holds three inputs and the three texts they must give. The text columns carry the
    // names of the labels they are compared with.
    void missingReadings_data() {
        QTest::addColumn<std::optional<double>>("temp");
        QTest::addColumn<std::optional<double>>("wind");
        QTest::addColumn<std::optional<double>>("direction");
        QTest::addColumn<QString>("w_temp");
        QTest::addColumn<QString>("ov_weather");
        QTest::addColumn<QString>("w_wind");
        // A typed empty optional, because the streamed value must have exactly the column's type;
        // a bare std::nullopt would not match it.
        const std::optional<double> none;
        // The values sit on rounding edges: -3.25 shows as -3.2, its 26.15 °F as 26.1, and a
        // direction of 359.5 becomes 360 rather than wrapping to 0.
        QTest::newRow("all present") << std::optional(-3.25) << std::optional(100.0)
                                     << std::optional(359.5) << "Temp: -3.2\u00b0C  |  26.1\u00b0F"
                                     << "Weather: -3.2\u00b0C / 26.1\u00b0F"
                                     << "Wind: 100.0 km/h  |  62.1 mph  |  Dir: 360\u00b0";
        // The Overview's weather text hangs on the temperature alone: it says unavailable even
        // though the wind is known.
        QTest::newRow("no temperature, wind still shown")
            << none << std::optional(10.0) << std::optional(90.0) << "Temp: --"
            << "Weather: unavailable"
            << "Wind: 10.0 km/h  |  6.2 mph  |  Dir: 90\u00b0";
        QTest::newRow("wind without direction") << std::optional(20.0) << std::optional(5.0) << none
                                                << "Temp: 20.0\u00b0C  |  68.0\u00b0F"
                                                << "Weather: 20.0\u00b0C / 68.0\u00b0F"
                                                << "Wind: 5.0 km/h  |  3.1 mph  |  Dir: --";
        // A direction means nothing without a speed, so the whole wind label falls back to its
        // dashes and the 180 is not shown.
        QTest::newRow("direction without wind")
            << std::optional(20.0) << none << std::optional(180.0)
            << "Temp: 20.0\u00b0C  |  68.0\u00b0F"
            << "Weather: 20.0\u00b0C / 68.0\u00b0F"
            << "Wind: --";
    }

    // Runs once for each row of missingReadings_data(). QTEST compares the label with the column
    // named by its second argument, while the QCOMPARE lines hold whichever values are missing.
    void missingReadings() {
        QFETCH(std::optional<double>, temp);
        QFETCH(std::optional<double>, wind);
        QFETCH(std::optional<double>, direction);
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        QVERIFY(h.deliver({sample_weather(temp, wind, direction)}));
        QTEST(label_text(app, "w_temp"), "w_temp");
        QTEST(label_text(app, "ov_weather"), "ov_weather");
        QTEST(label_text(app, "w_wind"), "w_wind");
        // The place shown is the one the delivered snapshot carries, not the default place the
        // window starts with.
        QCOMPARE(label_text(app, "w_loc"), QString("Testville  (51.5000, -0.1200)"));
        QCOMPARE(label_text(app, "ov_loc"), QString("Location: Testville  (51.5000, -0.1200)"));
        QCOMPARE(label_text(app, "w_fetched"), QString("Fetched: 2024-05-01 12:34:56 UTC"));
        QCOMPARE(label_text(app, "w_code"),
                 QString("Code: 3  |  IsDay: 1  |  Time: 2024-05-01T12:30"));
    }

    // A reading that lacks these fields shows the word None for each, unlike the dashes that stand
    // there before any reading has come.
    void absentCodeDayAndTimeShowNone() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        WeatherSnapshot w = sample_weather(1.0, 1.0);
        w.weathercode.reset();
        w.is_day.reset();
        w.time_iso.reset();
        QVERIFY(h.deliver({w}));
        QCOMPARE(label_text(app, "w_code"), QString("Code: None  |  IsDay: None  |  Time: None"));
    }

    void londonAnswerEndToEnd() {
        const testing::LocalServices local("Weather View CA");
        testing::HttpsServer server(local.localhost());
        const std::string answer = testing::fixture("open_meteo_current_london.json");
        server.route("/v1/forecast", testing::Route{.body = answer});
        AppHarness h;
        // The endpoints must be in place before start(): the app fetches by itself, with no
        // refresh clicked here, and the wait below relies on that.
        h.env.feeds = local.endpoints(server, 2000ms);
        NimbrelApp* app = h.start();
        QTRY_VERIFY_WITH_TIMEOUT(app->core().weather().reading() != nullptr, 5000);
        // 14.1 °C is 57.38 °F, shown as 57.4; below, 14.4 km/h is about 8.95 mph and shows as 8.9.
        QCOMPARE(label_text(app, "w_temp"), QString("Temp: 14.1\u00b0C  |  57.4\u00b0F"));
        QCOMPARE(label_text(app, "w_wind"),
                 QString("Wind: 14.4 km/h  |  8.9 mph  |  Dir: 188\u00b0"));
        QCOMPARE(label_text(app, "ov_weather"), QString("Weather: 14.1\u00b0C / 57.4\u00b0F"));
        // The label keeps the place that was asked about, although the answer carries London's
        // coordinates.
        QCOMPARE(label_text(app, "w_loc"), QString("SF Bay (Default)  (37.7749, -122.4194)"));
        // The whole answer, keys sorted at every level, two spaces per level, non-ASCII text as
        // escapes.
        QCOMPARE(view_text(app, "weather_raw"),
                 QString("{\n"
                         "  \"current_weather\": {\n"
                         "    \"interval\": 900,\n"
                         "    \"is_day\": 1,\n"
                         "    \"temperature\": 14.1,\n"
                         "    \"time\": \"2026-03-02T12:45\",\n"
                         "    \"weathercode\": 0,\n"
                         "    \"winddirection\": 188,\n"
                         "    \"windspeed\": 14.4\n"
                         "  },\n"
                         "  \"current_weather_units\": {\n"
                         "    \"interval\": \"seconds\",\n"
                         "    \"is_day\": \"\",\n"
                         "    \"temperature\": \"\\u00b0C\",\n"
                         "    \"time\": \"iso8601\",\n"
                         "    \"weathercode\": \"wmo code\",\n"
                         "    \"winddirection\": \"%\",\n"
                         "    \"windspeed\": \"km/h\"\n"
                         "  },\n"
                         "  \"elevation\": 1.0,\n"
                         "  \"generationtime_ms\": 0.10633468627929688,\n"
                         "  \"latitude\": 51.49349,\n"
                         "  \"longitude\": -0.13172913,\n"
                         "  \"timezone\": \"GMT\",\n"
                         "  \"timezone_abbreviation\": \"GMT\",\n"
                         "  \"utc_offset_seconds\": 0\n"
                         "}"));
        QVERIFY(label_text(app, "w_code").startsWith("Code: 0  |  IsDay: 1  |  Time: "));
    }

    void copyPutsExactlyTheJsonOnTheClipboard() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // A marker text, so that the refused copy can be seen to leave the clipboard as it was. It
        // is set here because the clipboard outlives each test's window.
        QGuiApplication::clipboard()->setText("before");
        h.dialogs->expect(ExpectInformation{"Copy Weather JSON"});
        click(app, "btn_copy_weather_json");
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(h.dialogs->shown.back().text, QString("Weather data not available yet."));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        QCOMPARE(h.count_logged("COPY "), 0);

        QVERIFY(h.deliver({sample_weather(10.0, 5.0)}));
        click(app, "btn_copy_weather_json");
        // The view and the copy both come from the snapshot's raw JSON, not from its typed fields:
        // current_weather is empty here although the reading says 10 degrees.
        const QString expected = "{\n  \"current_weather\": {},\n  \"latitude\": 51.5\n}";
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(view_text(app, "weather_raw"), expected);
        QVERIFY(h.log_lines().last().endsWith("] COPY weather json -> clipboard"));
    }

    // What counts is the raw JSON, not the reading: with an empty object the view shows {}, but
    // copying raises the same dialog as having no data, and dumping only adds a line to the
    // preview without logging a dump.
    void anEmptyAnswerCountsAsNoData() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        WeatherSnapshot w = sample_weather(10.0, 5.0);
        w.raw = JsonObject{};
        QVERIFY(h.deliver({w}));
        QCOMPARE(view_text(app, "weather_raw"), QString("{}"));
        h.dialogs->expect(ExpectInformation{"Copy Weather JSON"});
        click(app, "btn_copy_weather_json");
        QVERIFY(h.dialogs->all_used());
        click(app, "btn_dump_preview");
        QVERIFY(view_text(app, "preview").endsWith("] WEATHER: No weather data available yet.\n"));
        QCOMPARE(h.count_logged("PREVIEW "), 0);
    }

    // A dump takes the place of the preview's whole text, whereas lines arriving later are added
    // behind it.
    void dumpReplacesThePreviewAndLaterLinesFollowIt() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        QVERIFY(h.deliver({sample_weather(10.0, 5.0)}));
        click(app, "btn_dump_preview");
        const QString dumped = view_text(app, "preview");
        QVERIFY(dumped.startsWith('['));
        QVERIFY(dumped.endsWith(
            " UTC] WEATHER.JSON DUMP\n\n{\n  \"current_weather\": {},\n  \"latitude\": 51.5\n}\n"));
        // The dump itself has six line ends: one after its heading, one for the blank line and
        // four in the JSON, counting the one after its closing brace. Any line left from before
        // would raise the count.
        QCOMPARE(dumped.count('\n'), 6);  // nothing of the boot line is left
        QVERIFY(h.log_lines().last().endsWith("] PREVIEW weather json dumped"));

        // A magnitude of 7.0 is over the 5.0 named in the alert, so this delivery makes the app
        // write a line of its own to the preview.
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(7.0)}}));
        const QString after = view_text(app, "preview");
        // The new line's bracket must follow the dump's last line end directly, with the dump
        // unchanged and no blank line between.
        QVERIFY(after.startsWith(dumped + "["));
        QVERIFY(after.endsWith("] ALERT: Quake Alert: magnitude \u2265 5.0 detected (max 7.0)\n"));
    }
};

QTEST_MAIN(WeatherViewTest)
#include "weather_view_test.moc"
