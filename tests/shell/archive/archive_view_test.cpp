// SPDX-License-Identifier: GPL-3.0-or-later
// Looking back: the Weather tab's past days from the archive, the Earthquakes tab's archive
// period with its sort, filter and days, and the export of what the table shows.
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "feeds/http_client.h"
#include "foundation/archive/archive.h"
#include "foundation/json/json.h"
#include "foundation/settings/settings.h"
#include "foundation/text/values.h"
#include "shell/archive/archive_keeper.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/quakes_tab.h"
#include "views/weather_tab.h"
#include "widgets/controls.h"
#include "widgets/history_chart.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::ExpectSave;
using nimbrel::testing::label_text;
using nimbrel::testing::type_into;

namespace {

const GeoPoint HERE{DEFAULT_LAT, DEFAULT_LON};

WeatherSnapshot reading_at(TimePoint time, double temperature_c) {
    WeatherSnapshot r = testing::sample_weather(temperature_c, 12.0);
    r.location_label = DEFAULT_LOCATION_LABEL;
    r.lat = HERE.lat;
    r.lon = HERE.lon;
    r.fetched_at_utc = time;
    r.time_iso.reset();
    return r;
}

QuakeEvent quake(const std::string& id, double mag, TimePoint time, std::string place) {
    QuakeEvent e = testing::sample_quake(mag, std::move(place));
    e.id = id;
    e.time_utc = time;
    e.url = "https://earthquake.usgs.gov/earthquakes/eventpage/" + id;
    return e;
}

// 2026-12-01 00:00 UTC and the days after it.
TimePoint day(int n) {
    using namespace std::chrono;
    return TimePoint(sys_days(year(2026) / December / 1) + days(n - 1));
}

void step_down(QComboBox* list, int steps = 1) {
    list->setFocus();
    for (int i = 0; i < steps; ++i) QTest::keyClick(list, Qt::Key_Down);
}

void step_up(QComboBox* list) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
}

QStringList places_shown(const NimbrelApp* app) {
    QAbstractItemModel* model = child<QTableView>(app, "quake_tree")->model();
    QStringList places;
    for (int row = 0; row < model->rowCount(); ++row)
        places << model->index(row, 3).data().toString();
    return places;
}

void enter_day(NimbrelApp* app, const char* field, const QString& text) {
    type_into(app, field, text);
    QTest::keyClick(child<QLineEdit>(app, field), Qt::Key_Return);
}

}  // namespace

class ArchiveViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    // The past days from the place's readings, broken where the program was not running, and
    // the line that holds now against yesterday at this hour.
    void pastSevenDays() {
        AppHarness h;
        const TimePoint now = std::chrono::floor<std::chrono::minutes>(utc_now());
        {
            Archive archive(h.env.archive_path());
            std::vector<WeatherSnapshot> readings;
            // A day and a half of readings every quarter hour, then none for half a day, then
            // the last day: 8 °C at this hour yesterday, 10.1 °C now.
            for (int q = 0; q < 4 * 36; ++q)
                readings.push_back(reading_at(now - 72h + q * 15min, 5.0));
            for (int q = 0; q <= 4 * 24; ++q)
                readings.push_back(reading_at(now - 24h + q * 15min, q == 96 ? 10.1 : 8.0));
            archive.store_readings(readings);
        }
        NimbrelApp* app = h.start();
        QTRY_COMPARE(label_text(app, "past_yesterday"),
                     QString("2.1\u00b0 warmer than yesterday at this hour"));
        QVERIFY(!child<QLabel>(app, "past_yesterday")->isHidden());
        QCOMPARE(label_text(app, "past_status"), QString("From the archive: 241 readings"));
        auto* chart = child<HistoryChart>(app, "past_chart");
        QCOMPARE(chart->reading_runs(), std::size_t{2});
        // The newest reading is drawn at the right end, where now is.
        QVERIFY(chart->time_x(now) > chart->time_x(now - 24h));
        QVERIFY(chart->temperature_y(10.1) < chart->temperature_y(5.0));
        QVERIFY(chart->accessibleDescription().contains("2.1\u00b0 warmer"));
        // In °F the difference is in °F degrees.
        auto* unit = child<QComboBox>(app, "unit_temperature_var");
        step_down(unit);
        QTRY_COMPARE(label_text(app, "past_yesterday"),
                     QString("3.8\u00b0 warmer than yesterday at this hour"));
    }

    void pastDaysWithNothingKept() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        app->core().archive().wait_idle();
        QTRY_COMPARE(label_text(app, "past_status"),
                     QString("From the archive: no readings kept yet"));
        QVERIFY(child<QLabel>(app, "past_yesterday")->isHidden());
    }

    // "Archive" among the periods: every event kept, with the same order and filter as the
    // feed's, within the days typed; the feed is fetched all the same.
    void archivePeriodWithOrderFilterAndDays() {
        AppHarness h;
        {
            Archive archive(h.env.archive_path());
            archive.store_quakes(
                "all_month",
                {quake("a", 4.0, day(20), "Alpha, CA"), quake("b", 6.0, day(10), "Bravo"),
                 quake("c", 2.0, day(5), "Charlie, CA"), quake("d", 5.0, day(1), "Delta")},
                day(21));
            archive.store_quakes("all_day", {quake("e", 3.0, day(21), "Echo, CA")}, day(21));
        }
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        app->nb()->setCurrentWidget(app->tab_quakes());
        // The archive is the list's last choice, one key away.
        auto* period = child<QComboBox>(app, "quake_period");
        period->setFocus();
        QTest::keyClick(period, Qt::Key_End);
        QCOMPARE(period->currentText(), QString("Archive"));
        QTRY_COMPARE(places_shown(app),
                     (QStringList{"Echo, CA", "Alpha, CA", "Bravo", "Charlie, CA", "Delta"}));
        QCOMPARE(card_title_of(app), QString("Earthquake Events (Archive)"));
        QVERIFY(!child<QLineEdit>(app, "quake_range_from")->isHidden());
        QTRY_VERIFY(h.config_text().find("\"quake_archive\": true") != std::string::npos);
        // The feed fetched is still the day's.
        QVERIFY(h.config_text().find("quake_feed") == std::string::npos);

        auto* sort = child<QComboBox>(app, "quake_sort");
        step_down(sort);  // Strongest first
        QTRY_COMPARE(places_shown(app),
                     (QStringList{"Bravo", "Delta", "Alpha, CA", "Echo, CA", "Charlie, CA"}));
        type_into(app, "quake_filter_place", "CA");
        QTRY_COMPARE(places_shown(app), (QStringList{"Alpha, CA", "Echo, CA", "Charlie, CA"}));
        enter_day(app, "quake_range_from", "2026-12-05");
        enter_day(app, "quake_range_to", "2026-12-20");
        QTRY_COMPARE(places_shown(app), (QStringList{"Alpha, CA", "Charlie, CA"}));
        // A day that is no day is marked and counts as none.
        enter_day(app, "quake_range_to", "2026-13-40");
        QTRY_COMPARE(places_shown(app), (QStringList{"Alpha, CA", "Echo, CA", "Charlie, CA"}));
        // The level is the archive's least magnitude too.
        step_down(child<QComboBox>(app, "quake_level"), 2);  // M2.5+
        QTRY_COMPARE(places_shown(app), (QStringList{"Alpha, CA", "Echo, CA"}));
        QCOMPARE(card_title_of(app), QString("Earthquake Events (Archive, M2.5+)"));

        // Back to a feed: its result as last known (the day's, which the archive kept) until the
        // new feed answers, with the same filter.
        period->setFocus();
        QTest::keyClick(period, Qt::Key_Up);  // Past 30 Days
        QTRY_COMPARE(places_shown(app), QStringList{"Echo, CA"});
        QVERIFY(child<QLineEdit>(app, "quake_range_from")->isHidden());
        QTRY_VERIFY(h.config_text().find("\"quake_archive\"") == std::string::npos ||
                    h.config_text().find("\"quake_archive\": false") != std::string::npos);
    }

    // What the table shows, all of it, sorted and filtered, as CSV (RFC 4180) and as GeoJSON.
    void exportOfWhatTheTableShows() {
        AppHarness h;
        {
            Archive archive(h.env.archive_path());
            std::vector<QuakeEvent> events = {
                quake("q1", 4.25, day(3) + 1h + 2min + 3s + 456ms, "12 km NE of Ojai, CA"),
                quake("q2", 5.5, day(2), "Off \"the\" coast"),
                quake("q3", 3.0, day(1), "Line one\nline two"),
            };
            events[0].depth_km = 7.5;
            for (int i = 0; i < 700; ++i)
                events.push_back(quake("many" + std::to_string(i), 1.0,
                                       day(1) - std::chrono::hours(i), "Elsewhere"));
            // The oldest, past the newest 500, is the strongest of all.
            events.back().mag = 6.5;
            events.back().place = "Far back";
            archive.store_quakes("all_month", events, day(4));
        }
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        app->nb()->setCurrentWidget(app->tab_quakes());
        child<QComboBox>(app, "quake_period")->setFocus();
        QTest::keyClick(child<QComboBox>(app, "quake_period"), Qt::Key_End);
        QTRY_COMPARE(child<QTableView>(app, "quake_tree")->model()->rowCount(), 500);
        // Only the table's page came out of the file; the counts are of the whole.
        QCOMPARE(app->core().quakes().arranged().all().size(), std::size_t{500});
        QCOMPARE(label_text(app, "quake_showing"),
                 QString("Showing 703 of 703 (the table lists the first 500)"));
        // Strongest first is asked of the file: the page starts with the strongest of all, which
        // the newest 500 do not hold.
        step_down(child<QComboBox>(app, "quake_sort"));
        QTRY_COMPARE(child<QTableView>(app, "quake_tree")->model()->index(0, 3).data().toString(),
                     QString("Far back"));
        step_up(child<QComboBox>(app, "quake_sort"));
        QTRY_COMPARE(child<QTableView>(app, "quake_tree")->model()->index(0, 3).data().toString(),
                     QString("12 km NE of Ojai, CA"));

        const std::filesystem::path csv = h.dir() / "events.csv";
        h.dialogs->expect(ExpectSave{"Export Events (CSV)", QString::fromStdString(csv.string())});
        click(app, "btn_export_events_csv");
        QTRY_VERIFY(std::filesystem::exists(csv));
        // The dialog starts on a file named for the day in the documents; the status line says
        // what was written where.
        QVERIFY(h.dialogs->shown.back().suggested.endsWith(
            "/nimbrel-events-" + QDate::currentDate().toString(Qt::ISODate) + ".csv"));
        QTRY_COMPARE(
            label_text(app, "status_line"),
            "EOC STATUS: " +
                ("Exported 703 events to " + QString::fromStdString(csv.string())).left(80));
        const std::string text = read_file(csv).value_or("");
        // Every event shown, not only the table's 500, a line each (and the heading).
        QCOMPARE(std::count(text.begin(), text.end(), '\n'), 703 + 1 + 1);
        QVERIFY(
            text.starts_with("time,magnitude,depth_km,latitude,longitude,place,"
                             "expected_intensity,expected_mmi,url\r\n"));
        QVERIFY(text.find("2026-12-03T01:02:03.456Z,4.25,7.50,38.1234,-122.5678,"
                          "\"12 km NE of Ojai, CA\",") != std::string::npos);
        QVERIFY(text.find(",\"Off \"\"the\"\" coast\",") != std::string::npos);
        QVERIFY(text.find(",\"Line one\nline two\",") != std::string::npos);
        QVERIFY(text.find("https://earthquake.usgs.gov/earthquakes/eventpage/q1\r\n") !=
                std::string::npos);

        // Filtered and sorted as the table: the strongest first, only the three named places.
        step_down(child<QComboBox>(app, "quake_sort"));
        type_into(app, "quake_filter_place", "o");
        QTRY_COMPARE(child<QTableView>(app, "quake_tree")->model()->rowCount(), 3);
        const std::filesystem::path geojson = h.dir() / "events.geojson";
        h.dialogs->expect(
            ExpectSave{"Export Events (GeoJSON)", QString::fromStdString(geojson.string())});
        click(app, "btn_export_events_geojson");
        QTRY_VERIFY(std::filesystem::exists(geojson));
        const Json doc = parse_json(read_file(geojson).value_or("{}"));
        QCOMPARE(doc.find("type")->as_string(), std::string("FeatureCollection"));
        const JsonArray& features = doc.find("features")->as_array();
        QCOMPARE(features.size(), std::size_t{3});
        QCOMPARE(features[0].find("id")->as_string(), std::string("q2"));
        QCOMPARE(features[0].find("properties")->find("place")->as_string(),
                 std::string("Off \"the\" coast"));
        const JsonArray& point = features[1].find("geometry")->find("coordinates")->as_array();
        QCOMPARE(point[0].as_double(), -122.5678);
        QCOMPARE(point[2].as_double(), 7.5);
        QVERIFY(features[0].find("properties")->find("expected_mmi")->is_double());
        QVERIFY(h.dialogs->all_used());
    }

    // The Weather tab scrolled to a week of the past with a night when the program was off, for
    // the README (docs/past-days.png).
    void pictureOfThePastDays() {
        AppHarness h;
        const TimePoint now = std::chrono::floor<std::chrono::minutes>(utc_now());
        const auto truth = [](TimePoint t, double phase) {
            const double hours = std::chrono::duration<double>(t.time_since_epoch()).count() / 3600;
            return std::sin((hours + phase) * 2 * 3.14159265 / 24);
        };
        {
            Archive archive(h.env.archive_path());
            std::vector<WeatherSnapshot> readings;
            for (TimePoint t = now - std::chrono::days(7); t <= now; t += 15min) {
                if (t > now - 80h && t < now - 68h) continue;  // switched off for a night
                WeatherSnapshot r =
                    reading_at(t, 7 + 4 * truth(t, -9) + 0.02 * (t - now).count() / 3.6e9);
                r.windspeed_kmh = 18 + 9 * truth(t, -3);
                readings.push_back(r);
            }
            archive.store_readings(readings);
            // A forecast every hour, a little off the mark a day ahead.
            for (TimePoint issued = now - std::chrono::days(8); issued <= now; issued += 1h) {
                Forecast fc;
                fc.fetched_at_utc = issued;
                fc.lat = HERE.lat;
                fc.lon = HERE.lon;
                for (int i = 0; i < 48; ++i) {
                    const TimePoint hour = std::chrono::floor<std::chrono::hours>(issued) + i * 1h;
                    const double off = i / 24.0;
                    fc.hours.push_back({hour, 7 + 4 * truth(hour, -9) + 1.2 * off, 20, 0.0, 3,
                                        18 + 9 * truth(hour, -3),
                                        (18 + 9 * truth(hour, -3)) * 1.7 + 3 * off});
                }
                archive.store_forecast(fc, issued);
            }
        }
        NimbrelApp* app = h.start();
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QTRY_VERIFY(label_text(app, "past_status") != "From the archive: no readings kept yet");
        app->nb()->setCurrentWidget(app->tab_weather());
        QCoreApplication::sendPostedEvents();
        auto* page = child<QScrollArea>(app->tab_weather(), PAGE_SCROLL_NAME);
        page->ensureWidgetVisible(child<QWidget>(app, "past_chart"), 0, 120);
        QCoreApplication::sendPostedEvents();
        const QDir dir(QString(NIMBREL_PICTURES_DIR));
        QVERIFY(dir.mkpath("."));
        QVERIFY(app->grab().toImage().save(dir.filePath("past-days.png")));
    }

  private:
    static QString card_title_of(const NimbrelApp* app) {
        return child<QTableView>(app, "quake_tree")->accessibleName();
    }
};

QTEST_MAIN(ArchiveViewTest)
#include "archive_view_test.moc"
