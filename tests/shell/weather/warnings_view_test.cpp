// SPDX-License-Identifier: GPL-3.0-or-later
// The official warnings and the air at the place in the real window, against a local HTTPS
// server with the hand-made San Francisco answers and with changed, failed and uncovered ones.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTabWidget>
#include <QtTest>

#include "feeds/alert_channels.h"
#include "feeds/http_client.h"
#include "foundation/files/file_io.h"
#include "foundation/json/json.h"
#include "shell/desktop/notifier.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/local_services.h"
#include "support/recording_notifier.h"
#include "support/widget_lookup.h"
#include "views/map_tab.h"
#include "views/settings_tab.h"
#include "views/weather_tab.h"
#include "widgets/world_map.h"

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

// 2026-12-17 15:00 UTC, 07:00 in San Francisco: the fixture's three warnings are all in force.
const TimePoint MORNING = TimePoint(sys_days(year(2026) / December / 17)) + 15h;
const std::string SF_POINT = "/nws/points/37.7749,-122.4194";
const std::string ALERTS = "/nws/alerts/active";

// The fixture's alerts answer with the feature `index` changed by `change`.
std::string changed_alerts(std::size_t index, const std::function<void(JsonObject&)>& change) {
    Json answer = parse_json(testing::fixture("nws_alerts_sf.json"));
    JsonObject& feature = answer.as_object().find("features")->as_array()[index].as_object();
    change(feature.find("properties")->as_object());
    return write_json(answer, KeyOrder::Held);
}

int requests_to_line(const HttpsServer& server, const std::string& start) {
    const auto lines = server.request_lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const auto& l) { return l.starts_with(start); }));
}

int requests_to(const HttpsServer& server, const std::string& path) {
    const auto lines = server.request_lines();
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const auto& l) { return l.starts_with("GET " + path); }));
}

}  // namespace

class WarningsViewTest : public QObject {
    Q_OBJECT

    LocalServices local{"Warnings View CA"};
    std::shared_ptr<std::vector<DesktopNotification>> told =
        std::make_shared<std::vector<DesktopNotification>>();
    std::shared_ptr<QStringList> opened = std::make_shared<QStringList>();

    static void serve_san_francisco(HttpsServer& server) {
        server.route(SF_POINT, Route{.body = testing::fixture("nws_points_sf.json")});
        server.route(ALERTS, Route{.body = testing::fixture("nws_alerts_sf.json")});
        server.route(testing::AIR_QUALITY_PATH,
                     Route{.body = testing::fixture("open_meteo_air_quality_sf.json")});
    }

    // A window at the default place whose warnings and air come from the server; null unless
    // both arrive.
    NimbrelApp* open(
        AppHarness& h, HttpsServer& server,
        std::function<TimePoint()> clock = [] { return MORNING; }) {
        serve_san_francisco(server);
        h.env.feeds = local.endpoints(server, 2000ms);
        LocalServices::point_warnings(h.env.feeds, server);
        h.env.clock = std::move(clock);
        testing::record_notifications(h.env, told);
        h.env.open_on_desktop = [list = opened](const QString& target) {
            list->push_back(target);
            return QString();
        };
        NimbrelApp* app = h.start();
        return QTest::qWaitFor(
                   [app] {
                       return app->core().weather().warnings() && app->core().weather().air();
                   },
                   5000)
                   ? app
                   : nullptr;
    }

    // "Refresh Weather", and the warnings' answer to it applied.
    static void refresh_and_wait(NimbrelApp* app) {
        const TimePoint before = app->core().weather().warnings_as_of();
        testing::click(app, "btn_refresh_weather");
        QTRY_VERIFY(app->core().weather().warnings_as_of() != before);
    }

  private slots:
    void initTestCase() { http_global_init(); }
    void init() {
        told->clear();
        opened->clear();
    }

    void warningsReachTheOverviewTheCardTheMapAndTheDesktopOnce() {
        HttpsServer server(local.localhost());
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        app->show();

        const QString line =
            "Flash Flood Warning until Thu 09:45 UTC-8 \u00b7 Wind Advisory until Thu 18:00 UTC-8 "
            "+1 "
            "more";
        QCOMPARE(label_text(app, "ov_warnings"), line);
        QCOMPARE(child<QLabel>(app, "ov_warnings")->accessibleName(), line);
        QCOMPARE(label_text(app, "warn_status"), QString("3 warnings in force"));
        auto* list = child<QListWidget>(app, "warn_list");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QString("Flash Flood Warning"));
        QVERIFY(
            label_text(app, "warn_meta").contains("From Thu 06:42 UTC-8 until Thu 09:45 UTC-8"));
        QVERIFY(child<QLabel>(app, "warn_meta")->toolTip().contains("2026-12-17 17:45 UTC"));

        // The second warning, chosen with the mouse, copied and opened.
        app->nb()->setCurrentWidget(app->tab_weather());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QVERIFY(label_text(app, "warn_meta").startsWith("Wind Advisory\nModerate"));
        testing::click(app, "btn_copy_warning");
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(
            "Wind Advisory\nSeverity: Moderate\nUrgency: Expected\n"));
        testing::click(app, "btn_open_warning");
        QCOMPARE(opened->size(), 1);
        QVERIFY(opened->front().startsWith("https://api.weather.gov/alerts/urn:oid:"));

        // The one warning that draws its area, under the events.
        const auto& areas = child<WorldMap>(app, "world_map")->warning_areas();
        QCOMPARE(areas.size(), std::size_t{1});
        QCOMPARE(areas[0].name, QString("Flash Flood Warning"));

        // Moderate and graver are told by default, each once; the severe one asks to stay.
        QCOMPARE(count_of(*told, AlertKind::Warning), 2);
        QVERIFY(told->at(0).critical);
        QCOMPARE(told->at(0).summary, QString("Flash Flood Warning until Thu 09:45 UTC-8"));
        QVERIFY(!told->at(1).critical);
        refresh_and_wait(app);
        QCOMPARE(count_of(*told, AlertKind::Warning), 2);

        // An update that raises the severity is news; one that changes nothing is not.
        const auto update_of = [](const char* id, const char* severity) {
            return [id, severity](JsonObject& p) {
                JsonObject earlier;
                earlier.set("identifier", *p.find("id"));
                p.set("id", Json(id));
                p.set("messageType", Json("Update"));
                p.set("severity", Json(severity));
                p.set("references", Json(JsonArray{Json(std::move(earlier))}));
            };
        };
        server.route(ALERTS, Route{.body = changed_alerts(1, update_of("wind.2", "Severe"))});
        refresh_and_wait(app);
        QCOMPARE(count_of(*told, AlertKind::Warning), 3);
        QCOMPARE(told->back().summary, QString("Wind Advisory until Thu 18:00 UTC-8"));
        server.route(ALERTS, Route{.body = changed_alerts(0, update_of("flood.2", "Severe"))});
        refresh_and_wait(app);
        QCOMPARE(count_of(*told, AlertKind::Warning), 3);

        // A restart tells nothing again; a user who changed nothing keeps the file as it was.
        serve_san_francisco(server);
        app = open(h, server);
        QVERIFY(app);
        QCOMPARE(count_of(*told, AlertKind::Warning), 3);
        app->core().saves().finish();
        QVERIFY(h.config_text().find("warn") == std::string::npos);
        // Nothing of the warnings or the air reaches the activity log.
        for (const QString& logged : h.log_lines())
            QVERIFY2(!logged.contains("nws") && !logged.contains("Warning") &&
                         !logged.contains("air-quality"),
                     qPrintable(logged));
    }

    void coverageIsToldHonestlyAndAFailureKeepsTheList() {
        HttpsServer server(local.localhost());
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);

        // A failed fetch keeps the list, saying since when.
        server.route(ALERTS, Route{.status = 503, .reason = "Busy", .body = "{}"});
        testing::click(app, "btn_refresh_weather");
        QTRY_VERIFY(
            label_text(app, "warn_status").startsWith("Warnings unavailable: HTTP Error 503"));
        QVERIFY(label_text(app, "warn_status").endsWith("3 warnings in force"));
        QCOMPARE(child<QListWidget>(app, "warn_list")->count(), 3);
        QVERIFY(label_text(app, "ov_warnings").startsWith("Flash Flood Warning"));

        // A place the service does not cover is never "no warnings"; coverage is asked anew.
        server.route("/nws/points/52.5244,13.4105",
                     Route{.status = 404,
                           .reason = "Not Found",
                           .body = testing::fixture("nws_points_outside.json")});
        testing::type_into(app, "loc_label_var", "Berlin");
        testing::type_into(app, "lat_var", "52.5244");
        testing::type_into(app, "lon_var", "13.4105");
        testing::click(app, "btn_apply_location");
        QTRY_COMPARE(label_text(app, "ov_warnings"), QString("No warning service covers Berlin"));
        QCOMPARE(label_text(app, "warn_status"), QString("No warning service covers Berlin"));
        QVERIFY(!child<QListWidget>(app, "warn_list")->isVisibleTo(app));
        QVERIFY(child<WorldMap>(app, "world_map")->warning_areas().empty());
        for (const char* name : {"ov_warnings", "warn_status"})
            QVERIFY(!label_text(app, name).contains("No warnings"));

        // Back home, the point is asked again and the warnings come back.
        const int points = requests_to(server, SF_POINT);
        serve_san_francisco(server);
        testing::type_into(app, "lat_var", "37.7749");
        testing::type_into(app, "lon_var", "-122.4194");
        testing::click(app, "btn_apply_location");
        QTRY_VERIFY(requests_to(server, SF_POINT) > points);
        QTRY_COMPARE(label_text(app, "warn_status"), QString("3 warnings in force"));
    }

    // A place in Germany hears the alert server named in the Settings tab: the issuer's warning
    // on the card, the Overview and the map, its sources named, an address of another kind
    // refused; the server's failure keeps the warning, marked with its time.
    void warningsAbroadComeFromTheAlertServerOnceItIsNamed() {
        HttpsServer server(local.localhost());
        server.route("/sources/area_status",
                     Route{.body = testing::fixture("alert_server_sources_de.json")});
        // What the server says of itself is shown as text, and only an https page as a link.
        server.route("/config/server_status",
                     Route{.body = R"json({"server_operator": "Alert <b>Hub</b>",
                                      "privacy_notice": "javascript:alert(1)",
                                      "congestion_state": 2})json"});
        server.route("/alert/area",
                     Route{.body = testing::fixture("alert_server_area_berlin.json")});
        for (const auto& [id, file] :
             {std::pair{"3f2b8c1e-5a4d-4e8f-9b7a-1c2d3e4f5a6b", "cap_berlin_gusts.xml"},
              std::pair{"8a9b0c1d-2e3f-4a5b-8c6d-7e8f9a0b1c2d", "cap_potsdam_frost.xml"}}) {
            server.route(
                std::string("/alert/") + id,
                Route{.status = 301,
                      .reason = "Moved Permanently",
                      .headers = {"Location: " + server.url(std::string("/cap/") + file)}});
            server.route(std::string("/cap/") + file, Route{.body = testing::fixture(file)});
        }
        AppHarness h;
        h.env.feeds = local.endpoints(server, 2000ms);
        LocalServices::point_warnings(h.env.feeds, server);
        h.env.feeds.countries = testing::shipped_countries();
        h.env.clock = [] { return TimePoint(sys_days(year(2027) / January / 4)) + 12h; };
        NimbrelApp* app = h.start();

        h.dialogs->expect(testing::ExpectError{"Invalid Alert Server"});
        testing::type_into(app, "alert_server_var", "http://alerts.example.org");
        testing::click(app, "btn_apply_alert_server");
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(app->core().settings().values().alert_server, std::string(DEFAULT_ALERT_SERVER));
        testing::type_into(app, "alert_server_var", server.url("").c_str());
        testing::click(app, "btn_apply_alert_server");
        QCOMPARE(app->core().settings().values().alert_server, server.url(""));

        testing::type_into(app, "loc_label_var", "Berlin");
        testing::type_into(app, "lat_var", "52.52");
        testing::type_into(app, "lon_var", "13.405");
        testing::click(app, "btn_apply_location");
        QTRY_COMPARE(label_text(app, "warn_status"), QString("1 warning in force"));
        QCOMPARE(label_text(app, "warn_sources"),
                 QString("Warnings from Deutscher Wetterdienst: Warnungen, Modulares Warnsystem "
                         "(BBK)"));
        QVERIFY(label_text(app, "ov_warnings").startsWith("gale-force gusts until"));
        QVERIFY(label_text(app, "warn_meta").contains("Issued by Deutscher Wetterdienst"));
        QCOMPARE(child<WorldMap>(app, "world_map")->warning_areas().size(), 1u);
        QCOMPARE(requests_to(server, "/nws/points/52.5200,13.4050"), 0);

        app->nb()->setCurrentWidget(app->tab_settings());
        testing::click(app, "btn_about");
        QLabel* about = child<QLabel>(child<QWidget>(app, "about_box"), "about_text");
        QVERIFY(about->accessibleName().contains("run by Alert <b>Hub</b>"));
        QVERIFY(about->text().contains("href=\"" + QString::fromStdString(server.url("")) + "\""));
        QVERIFY(!about->text().contains("javascript"));
        QVERIFY(!about->text().contains("<b>Hub"));
        // What the server says of itself is kept, and nothing of it reaches the log.
        QCOMPARE(app->core().env().feeds.alert_server->status()->congestion, 2);
        QVERIFY(std::ranges::none_of(h.log_lines(), [](const QString& line) {
            return line.contains("alert server") || line.contains("WARNINGS");
        }));

        server.route("/alert/area", Route{.status = 503, .reason = "Busy"});
        testing::click(app, "btn_refresh_weather");
        QTRY_VERIFY(
            label_text(app, "warn_status").startsWith("Warnings unavailable: HTTP Error 503"));
        QVERIFY(label_text(app, "warn_status").endsWith("1 warning in force"));
        QVERIFY(label_text(app, "ov_warnings").startsWith("gale-force gusts until"));

        // Under a German locale, the issuer's German words.
        server.route("/alert/area",
                     Route{.body = testing::fixture("alert_server_area_berlin.json")});
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        testing::type_into(app, "lat_var", "52.521");
        testing::click(app, "btn_apply_location");
        QLocale::setDefault(QLocale::c());
        QTRY_VERIFY(label_text(app, "ov_warnings").startsWith("STURMBÖEN until"));
    }

    // The night's hours, set on the Settings tab, hold back what is not grave enough to wake the
    // user: an Extreme warning is told at once, the rest summed up once at their end.
    void quietHoursHoldWhatIsNotGraveAndSumItUpAtTheirEnd() {
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "UTC");
        tzset();
        HttpsServer server(local.localhost());
        AppHarness h;
        TimePoint now = MORNING;  // 15:00 on the computer's clock
        NimbrelApp* app = open(h, server, [&now] { return now; });
        QVERIFY(app);
        told->clear();

        h.dialogs->expect(testing::ExpectError{"Invalid Quiet Hours"});
        testing::type_into(app, "quiet_from_var", "14:00");
        testing::type_into(app, "quiet_until_var", "16:61");
        testing::click(app, "btn_apply_quiet");
        QVERIFY(h.dialogs->all_used());
        testing::type_into(app, "quiet_until_var", "16:00");
        testing::click(app, "btn_apply_quiet");
        child<QCheckBox>(app, "quiet_hours_var")->click();
        QVERIFY(app->core().settings().values().quiet_hours);
        QCOMPARE(app->core().settings().values().quiet_until, std::string("16:00"));

        // New warnings in the quiet: the Extreme one told, the two others held.
        Json issued = parse_json(testing::fixture("nws_alerts_sf.json"));
        int n = 0;
        for (Json& feature : issued.as_object().find("features")->as_array()) {
            JsonObject& p = feature.as_object().find("properties")->as_object();
            p.set("id", Json("urn:night:" + std::to_string(n)));
            if (n++ == 0) p.set("severity", Json(std::string("Extreme")));
        }
        server.route(ALERTS, Route{.body = write_json(issued, KeyOrder::Held)});
        refresh_and_wait(app);
        QTRY_COMPARE(told->size(), std::size_t{1});
        QVERIFY(told->front().summary.startsWith("Flash Flood Warning"));
        QVERIFY(label_text(app, "warn_status").contains("3 warnings in force"));

        // At their end, one summary of what was held, and nothing told one by one.
        now = MORNING + 1h;
        refresh_and_wait(app);
        QTRY_COMPARE(told->size(), std::size_t{2});
        QCOMPARE(told->back().summary, QString("1 alert while quiet"));
        QVERIFY(told->back().body.startsWith("Wind Advisory"));
        refresh_and_wait(app);
        QCOMPARE(told->size(), std::size_t{2});
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    }

    // A kind muted at a place on the Settings tab is told no more there, the mute listed and
    // kept with what was told, until it is undone.
    void aMutedKindIsNotToldUntilUnmuted() {
        HttpsServer server(local.localhost());
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        told->clear();
        auto* kind = child<QComboBox>(app, "mute_kind_var");
        kind->setCurrentIndex(kind->findText("Official warnings"));
        QCOMPARE(child<QComboBox>(app, "mute_place_var")->currentText(),
                 QString(DEFAULT_LOCATION_LABEL));
        testing::click(app, "btn_mute");
        auto* list = child<QListWidget>(app, "mutes_list");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString("Official warnings at SF Bay (Default)"));
        QTRY_VERIFY(read_file(h.env.notified_path()).value_or("").find("\"quiet\"") !=
                    std::string::npos);

        server.route(ALERTS, Route{.body = changed_alerts(0, [](JsonObject& p) {
                                       p.set("id", Json(std::string("urn:muted")));
                                   })});
        refresh_and_wait(app);
        QVERIFY(label_text(app, "warn_status").contains("3 warnings in force"));
        QCOMPARE(told->size(), std::size_t{0});

        list->setCurrentRow(0);
        testing::click(app, "btn_unmute");
        QCOMPARE(list->count(), 0);
        server.route(ALERTS, Route{.body = changed_alerts(0, [](JsonObject& p) {
                                       p.set("id", Json(std::string("urn:unmuted")));
                                   })});
        refresh_and_wait(app);
        QTRY_COMPARE(told->size(), std::size_t{1});
    }

    // A phone's ntfy topic and a web hook, set on the Settings tab, each get a new warning once,
    // the hook's signed with its secret; the secrets stay out of the configuration.
    void thePhoneAndTheHookAreToldThroughTheOutbox() {
        HttpsServer server(local.localhost());
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        // The hook on a server of its own: the two channels send side by side.
        HttpsServer hooks(local.localhost());
        server.route("/nimbrel-test", Route{.body = "{}"});
        hooks.route("/hook", Route{.body = "{}"});
        h.dialogs->expect(testing::ExpectError{"Invalid Channel"});
        testing::type_into(app, "ntfy_server_var", "http://ntfy.example.org");
        testing::click(app, "btn_apply_ntfy");
        QVERIFY(h.dialogs->all_used());
        testing::type_into(app, "ntfy_server_var", server.url("").c_str());
        testing::type_into(app, "ntfy_topic_var", "nimbrel-test");
        testing::type_into(app, "ntfy_token_var", "tk_secret1234");
        testing::click(app, "btn_apply_ntfy");
        child<QCheckBox>(app, "ntfy_on_var")->click();
        testing::type_into(app, "hook_url_var", hooks.url("/hook").c_str());
        testing::type_into(app, "hook_secret_var", "s3cret");
        testing::click(app, "btn_apply_hook");
        child<QCheckBox>(app, "hook_on_var")->click();
        QCOMPARE(child<QLineEdit>(app, "ntfy_token_var")->text(), QString());
        QVERIFY(child<QLineEdit>(app, "ntfy_token_var")->placeholderText().endsWith("1234"));

        server.route(ALERTS, Route{.body = changed_alerts(0, [](JsonObject& p) {
                                       p.set("id", Json(std::string("urn:phone")));
                                   })});
        refresh_and_wait(app);
        const auto posts = [](const HttpsServer& to, const std::string& path) {
            return requests_to_line(to, "POST " + path + " ");
        };
        QTRY_COMPARE(posts(hooks, "/hook"), 1);
        QTRY_COMPARE(posts(server, "/nimbrel-test"), 1);
        const std::string head = hooks.last_request_head();
        const std::string body = hooks.last_request_body();
        QVERIFY(body.find("\"title\": \"Flash Flood Warning until") != std::string::npos);
        QVERIFY(head.find("X-Nimbrel-Signature: sha256=" + hmac_sha256_hex("s3cret", body)) !=
                std::string::npos);
        const std::string config = h.config_text();
        QVERIFY(config.find("nimbrel-test") != std::string::npos);
        QVERIFY(config.find("tk_secret1234") == std::string::npos);
        QVERIFY(config.find("s3cret") == std::string::npos);
        const auto secrets = read_file(h.env.data_dir / "secrets.json");
        QVERIFY(secrets && secrets->find("tk_secret1234") != std::string::npos);

        // "Send Test" on the phone's row.
        testing::click(app, "btn_test_ntfy");
        QTRY_COMPARE(posts(server, "/nimbrel-test"), 2);
        QVERIFY(server.last_request_body().starts_with(
            "A test of this channel, sent from the Settings tab."));
        QVERIFY(server.last_request_head().find("Authorization: Bearer tk_secret1234") !=
                std::string::npos);
    }

    void theAirCardItsWarningAndOneNotification() {
        HttpsServer server(local.localhost());
        AppHarness h;
        NimbrelApp* app = open(h, server);
        QVERIFY(app);
        QCOMPARE(label_text(app, "air_index"), QString("AQI 42 (Good)"));
        QVERIFY(label_text(app, "ov_air").startsWith("Air: AQI 42 (Good) \u00b7 UV 3 (Moderate)"));
        QVERIFY(label_text(app, "air_pollutants").contains("PM2.5 7.9 \u00b5g/m\u00b3"));
        QVERIFY(!child<QLabel>(app, "ov_air_ahead")->isVisibleTo(app));
        QCOMPARE(count_of(*told, AlertKind::Air), 0);

        // Smoke from 10:00 at the place on: unhealthy within twelve hours.
        Json smoky = parse_json(testing::fixture("open_meteo_air_quality_sf.json"));
        JsonArray& aqi = smoky.as_object().find("hourly")->as_object().find("us_aqi")->as_array();
        for (std::size_t hour = 10; hour < aqi.size(); ++hour) aqi[hour] = Json(175);
        server.route(testing::AIR_QUALITY_PATH, Route{.body = write_json(smoky, KeyOrder::Held)});
        testing::click(app, "btn_refresh_weather");
        const QString warning = "Unhealthy air expected from 10:00 PST (AQI 175)";
        QTRY_COMPARE(label_text(app, "ov_air_ahead"), warning);
        QCOMPARE(label_text(app, "air_warning"), warning);
        QCOMPARE(count_of(*told, AlertKind::Air), 1);
        testing::click(app, "btn_refresh_weather");
        QTest::qWait(300);
        QCOMPARE(count_of(*told, AlertKind::Air), 1);

        // Turned off: no warning shown, and the choice is stored.
        child<QCheckBox>(app, "warn_air_var")->click();
        QVERIFY(!child<QLabel>(app, "ov_air_ahead")->isVisibleTo(app));
        app->core().saves().finish();
        QVERIFY(h.config_text().find("\"warn_air\": false") != std::string::npos);

        // A failed fetch keeps the reading and says why.
        server.route(testing::AIR_QUALITY_PATH, Route{.status = 500, .reason = "Oops"});
        testing::click(app, "btn_refresh_weather");
        QTRY_VERIFY(
            label_text(app, "air_status").startsWith("Air quality unavailable: HTTP Error 500"));
        QCOMPARE(label_text(app, "air_index"), QString("AQI 42 (Good)"));
    }
};

QTEST_MAIN(WarningsViewTest)
#include "warnings_view_test.moc"
