// SPDX-License-Identifier: GPL-3.0-or-later
// The weather ahead in the real window, against a local HTTPS server with the hand-made London
// forecast and with bad answers.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QtTest>

#include "feeds/http_client.h"
#include "shell/desktop/notifier.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/local_services.h"
#include "support/recording_notifier.h"
#include "support/widget_lookup.h"
#include "widgets/day_column.h"
#include "widgets/forecast_chart.h"

using namespace std::chrono;
using namespace std::chrono_literals;
using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::count_of;
using nimbrel::testing::HttpsServer;
using nimbrel::testing::label_text;
using nimbrel::testing::LocalServices;
using nimbrel::testing::Route;

namespace {

// 2026-12-17 00:30 UTC: the fixture's front brings gusts of 50 km/h and more from 09:00.
const TimePoint BEFORE_THE_FRONT = TimePoint(sys_days(year(2026) / December / 17)) + 30min;

}  // namespace

// Each test makes a server and a harness and then calls open(). The local services are shared by
// all tests, while the clock and the list of notifications are set afresh by open().
class ForecastViewTest : public QObject {
    Q_OBJECT

    LocalServices local{"Forecast View CA"};
    // Shared with the app's clock function, so a test moves the app's time by writing to *now.
    std::shared_ptr<TimePoint> now = std::make_shared<TimePoint>(BEFORE_THE_FRONT);
    // Holds what the app has notified. open() puts a new list here, so counts start from zero in
    // each test.
    std::shared_ptr<std::vector<DesktopNotification>> told;

    // Also used to put the good answer back after a test has given the route a bad one.
    static void serve_london(HttpsServer& server) {
        server.route(testing::FORECAST_PATH,
                     Route{.body = testing::fixture("open_meteo_forecast_london.json")});
    }

    // A window whose forecast comes from the server, which serves the London forecast, on a clock
    // of the test's; null unless that forecast arrives.
    NimbrelApp* open(AppHarness& h, HttpsServer& server) {
        // The route, the endpoints, the clock and the recorder all have to be in place before
        // start(), since the first forecast is fetched without any further call.
        serve_london(server);
        h.env.feeds = local.endpoints(server, 2000ms);
        LocalServices::point_forecast(h.env.feeds, server);
        *now = BEFORE_THE_FRONT;
        // Captures a copy of the pointer, not of the time, so each call reads the current value
        // and the clock stays valid for as long as the app holds it.
        h.env.clock = [clock = now] { return *clock; };
        told = std::make_shared<std::vector<DesktopNotification>>();
        testing::record_notifications(h.env, told);
        NimbrelApp* app = h.start();
        // Waits up to 5 s. A helper that returns a value cannot use QVERIFY, which returns nothing
        // on failure, so it hands back null and the caller's QVERIFY(app) ends the test.
        return QTest::qWaitFor([app] { return app->core().weather().forecast() != nullptr; }, 5000)
                   ? app
                   : nullptr;
    }

    static int forecast_requests(const HttpsServer& server) {
        // Kept in a local so that begin() and end() belong to the same list. The "?" closes the
        // path, so requests for a longer path with the same beginning are not counted.
        const auto lines = server.request_lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const auto& l) {
            return l.starts_with(std::string("GET ") + testing::FORECAST_PATH + "?");
        }));
    }

  private slots:
    void initTestCase() { http_global_init(); }

    void theForecastShowsOnBothTabsAndWarnsOfTheWindOnce() {
        HttpsServer server(local.localhost());
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);

        QCOMPARE(child<ForecastChart>(app, "forecast_chart")->hours_shown(), std::size_t{48});
        QVERIFY(label_text(app, "fc_status").startsWith("Fetched: "));
        // The clock stands on Thursday 17 December 2026, so day_0 is the day before and day_1 is
        // the current day.
        const auto* wednesday = child<DayColumn>(app, "day_0");
        QCOMPARE(wednesday->accessibleName(), QString("Wednesday"));
        QVERIFY(child<DayColumn>(app, "day_1")
                    ->accessibleDescription()
                    .startsWith("Thursday: Thunderstorm, "));
        // The outlook's gust figure is not the warning's: the next 24 hours reach 84 km/h, while
        // the warning says 70 here and 71 an hour later.
        QCOMPARE(
            label_text(app, "ov_outlook"),
            QString("Next 24 h: 3 to 8 \u00b0C, rain likely from 10:00 GMT, gusts to 84 km/h"));
        const QString warning = "Gusts to 70 km/h expected from 09:00 GMT";
        QCOMPARE(label_text(app, "fc_wind_ahead"), warning);
        QCOMPARE(label_text(app, "ov_wind_ahead"), warning);
        QVERIFY(child<QLabel>(app, "ov_wind_ahead")->isVisibleTo(app));
        QVERIFY(
            child<ForecastChart>(app, "forecast_chart")->accessibleDescription().endsWith(warning));
        // The warning stays out of the ALERTS line.
        QVERIFY(!label_text(app, "ov_alert").contains("Gusts"));
        QCOMPARE(count_of(*told, AlertKind::WindAhead), 1);

        // An hour on, the same spell: the chart moves on, nothing is told again.
        *now += 1h;
        // Nothing tells the app that the time has moved; it has to notice by itself, hence the
        // retrying check.
        QTRY_COMPARE(label_text(app, "fc_wind_ahead"),
                     QString("Gusts to 71 km/h expected from 09:00 GMT"));
        // The text went from 70 to 71 km/h but the spell still begins at 09:00, so a changed
        // figure alone must not notify again.
        QCOMPARE(count_of(*told, AlertKind::WindAhead), 1);
        // The spell over, the warning goes.
        *now += 30h;
        // The clock is now 31 hours past its start, at 07:30 on 18 December.
        QTRY_VERIFY(!child<QLabel>(app, "fc_wind_ahead")->isVisibleTo(app));
        QCOMPARE(count_of(*told, AlertKind::WindAhead), 1);
        // No line of the activity log speaks of the forecast.
        for (const QString& line : h.log_lines())
            QVERIFY2(!line.contains("Forecast") && !line.contains("hourly"), qPrintable(line));
    }

    void aFailedOrBadAnswerKeepsTheLastForecast() {
        HttpsServer server(local.localhost());
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);

        struct Case {
            Route route;
            QString reason;
        };
        // Three different failures: an HTTP error status, JSON of the wrong shape, and a body that
        // is not JSON at all.
        const Case cases[] = {
            {Route{.status = 503, .reason = "Busy", .body = "{}"}, "HTTP Error 503"},
            {Route{.body = R"({"hourly": [], "daily": {}})"}, "'hourly' is not an object"},
            {Route{.body = "not json"}, ""},
        };
        for (const Case& c : cases) {
            // Copied before the bad answer arrives. The status line must name this same time
            // afterwards, which shows that the old forecast is still the one on display.
            const TimePoint fetched = app->core().weather().forecast()->fetched_at_utc;
            server.route(testing::FORECAST_PATH, c.route);
            // Counted before the click; counted after it, a quick request might already be
            // included and the wait below would never see a rise.
            const int before = forecast_requests(server);
            testing::click(app, "btn_refresh_weather");
            QTRY_VERIFY_WITH_TIMEOUT(forecast_requests(server) > before, 3000);
            QTRY_VERIFY_WITH_TIMEOUT(
                label_text(app, "fc_status").startsWith("Forecast unavailable: "), 3000);
            const QString status = label_text(app, "fc_status");
            QVERIFY2(status.contains(c.reason), qPrintable(status));
            QVERIFY(status.endsWith("Showing the forecast fetched " +
                                    QString::fromStdString(fmt_ts(fetched))));
            QCOMPARE(child<ForecastChart>(app, "forecast_chart")->hours_shown(), std::size_t{48});
            // Back to good answers between the cases.
            serve_london(server);
            // Waiting for "Fetched: " again matters for the next round: otherwise its wait for
            // "Forecast unavailable: " could be met by the message left from this one.
            testing::click(app, "btn_refresh_weather");
            QTRY_VERIFY_WITH_TIMEOUT(label_text(app, "fc_status").startsWith("Fetched: "), 3000);
        }
    }

    void applyLocationAsksAnewAndTheWarningCanBeTurnedOff() {
        HttpsServer server(local.localhost());
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        QCOMPARE(count_of(*told, AlertKind::WindAhead), 1);

        testing::type_into(app, "lat_var", "51.5");
        testing::type_into(app, "lon_var", "-0.12");
        const int before = forecast_requests(server);
        testing::click(app, "btn_apply_location");
        QTRY_VERIFY_WITH_TIMEOUT(forecast_requests(server) > before, 3000);
        QVERIFY(server.request_lines().back().find("latitude=51.5&longitude=-0.12") !=
                std::string::npos);
        // The pointer is tested first because applying a location drops the old forecast until the
        // new one arrives. 51.5 is exact in binary floating point, so == is sound here.
        QTRY_VERIFY_WITH_TIMEOUT(
            app->core().weather().forecast() && app->core().weather().forecast()->lat == 51.5,
            3000);
        // Another place: its spell is told afresh.
        QTRY_COMPARE(count_of(*told, AlertKind::WindAhead), 2);
        // The same place applied again: asked anew, its spell not told twice.
        const int again = forecast_requests(server);
        testing::click(app, "btn_apply_location");
        // Checked with no wait: the click itself drops the forecast. The non-null forecast awaited
        // below can therefore only be a new one.
        QVERIFY(!app->core().weather().forecast());
        QTRY_VERIFY_WITH_TIMEOUT(forecast_requests(server) > again, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(app->core().weather().forecast() != nullptr, 3000);
        QCOMPARE(count_of(*told, AlertKind::WindAhead), 2);

        auto* box = child<QCheckBox>(app, "wind_ahead_var");
        QVERIFY(box->isChecked());
        box->click();
        // Both labels must go during the click, without waiting for another fetch or a tick of the
        // clock.
        QVERIFY(!child<QLabel>(app, "fc_wind_ahead")->isVisibleTo(app));
        QVERIFY(!child<QLabel>(app, "ov_wind_ahead")->isVisibleTo(app));
        QVERIFY(!app->core().settings().values().warn_wind_ahead);
        // The setting has already changed in memory; pending saves are finished before the config
        // file is read.
        app->core().saves().finish();
        QVERIFY(h.config_text().find("\"warn_wind_ahead\": false") != std::string::npos);
    }

    // Units chosen on the Settings tab apply at once to the lines of the weather ahead, the
    // chart and the days; the reading's own lines keep both units as they always have, and only
    // the units changed are written.
    void unitsChosenOnTheSettingsTabApplyAtOnce() {
        HttpsServer server(local.localhost());
        // Set before open(), because the reading is fetched by the app as it starts.
        server.route(testing::WEATHER_PATH,
                     Route{.body = testing::fixture("open_meteo_current_london.json")});
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        // open() waits for the forecast only, so the reading needs its own wait before its lines
        // are remembered for the comparison at the end.
        QTRY_VERIFY(label_text(app, "w_temp").endsWith("\u00b0F"));
        const QString temp = label_text(app, "w_temp");
        const QString wind = label_text(app, "w_wind");
        auto* chart = child<ForecastChart>(app, "forecast_chart");
        QVERIFY(chart->hour_text(0).contains(" \u00b0C\n"));

        // Picks an entry by its shown text. findText() gives -1 when there is none; the QVERIFY2
        // then leaves just this lambda, and the test goes on, marked as failed.
        const auto choose = [app](const char* name, const QString& shown) {
            auto* choice = child<QComboBox>(app, name);
            const int index = choice->findText(shown);
            QVERIFY2(index >= 0, qPrintable(shown));
            choice->setCurrentIndex(index);
        };
        choose("unit_temperature_var", "\u00b0F");
        choose("unit_wind_var", "knots");
        choose("unit_precipitation_var", "inches");
        // Conversion starts from the unrounded values: a shown 8 °C would give 46.4, hence 46 °F,
        // yet 47 is expected. For the gusts, 84 km/h divided by 1.852 is about 45.4, shown as 45
        // kn.
        QCOMPARE(
            label_text(app, "ov_outlook"),
            QString("Next 24 h: 37 to 47 \u00b0F, rain likely from 10:00 GMT, gusts to 45 kn"));
        const QString warning = "Gusts to 38 kn expected from 09:00 GMT";
        QCOMPARE(label_text(app, "fc_wind_ahead"), warning);
        QCOMPARE(label_text(app, "ov_wind_ahead"), warning);
        QVERIFY(chart->accessibleDescription().endsWith(warning));
        const QString hour = chart->hour_text(0);
        QVERIFY2(
            hour.contains(" \u00b0F\n") && hour.contains(" in\n") && hour.contains(" kn, gusts "),
            qPrintable(hour));
        const QString thursday = child<DayColumn>(app, "day_1")->accessibleDescription();
        QVERIFY2(thursday.contains(" \u00b0F, ") && thursday.contains(" in at ") &&
                     thursday.endsWith(" kn"),
                 qPrintable(thursday));
        // The 70 km/h of the warning lies in force 8, which runs from 62 to 74 km/h.
        choose("unit_wind_var", "Beaufort");
        QCOMPARE(label_text(app, "fc_wind_ahead"),
                 QString("Gusts to 8 Bft expected from 09:00 GMT"));
        // The lines of the reading, and what is told, as they were.
        QCOMPARE(label_text(app, "w_temp"), temp);
        QCOMPARE(label_text(app, "w_wind"), wind);
        // Rewording the warning in three wind units must not count as a new spell.
        QCOMPARE(count_of(*told, AlertKind::WindAhead), 1);
        app->core().saves().finish();
        const std::string config = h.config_text();
        QVERIFY(config.find("\"temperature_unit\": \"fahrenheit\"") != std::string::npos);
        // The file stores names such as "fahrenheit" and "inch", not the texts shown in the boxes.
        // For the wind it holds the last choice, not the knots picked before it.
        QVERIFY(config.find("\"wind_unit\": \"beaufort\"") != std::string::npos);
        QVERIFY(config.find("\"precipitation_unit\": \"inch\"") != std::string::npos);
        QVERIFY(config.find("distance_unit") == std::string::npos);
    }
};

QTEST_MAIN(ForecastViewTest)
#include "forecast_view_test.moc"
