// SPDX-License-Identifier: GPL-3.0-or-later
// The window and its archive: what it hears is kept, the start shows what was last known with its
// age until fresh answers come, and the archive's faults leave the window as it was.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <random>

#include "feeds/http_client.h"
#include "foundation/archive/archive.h"
#include "foundation/settings/settings.h"
#include "foundation/text/values.h"
#include "shell/archive/archive_keeper.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/quakes_tab.h"
#include "widgets/theme.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::ExpectQuestion;
using nimbrel::testing::label_text;
using nimbrel::testing::text_colour;

namespace {

// A reading at the watched place, windy enough that the wind alert would hold were it weighed.
WeatherSnapshot reading_at(TimePoint fetched, double temperature_c, double wind_kmh = 63.0) {
    WeatherSnapshot r = testing::sample_weather(temperature_c, wind_kmh);
    r.location_label = DEFAULT_LOCATION_LABEL;
    r.lat = DEFAULT_LAT;
    r.lon = DEFAULT_LON;
    r.fetched_at_utc = fetched;
    r.time_iso.reset();
    return r;
}

// Strong enough for the magnitude alert, and close enough to shake the watched place.
std::vector<QuakeEvent> strong_quakes(TimePoint when) {
    std::vector<QuakeEvent> events;
    for (int i = 0; i < 3; ++i) {
        QuakeEvent e = testing::sample_quake(6.5 - i, "near the Bay " + std::to_string(i));
        e.time_utc = when - std::chrono::minutes(10 * i);
        e.lat = 37.8;
        e.lon = -122.3;
        e.id = "nc" + std::to_string(i);
        e.url = "https://earthquake.usgs.gov/earthquakes/eventpage/nc" + std::to_string(i);
        events.push_back(e);
    }
    return events;
}

QString preview_text(const NimbrelApp* app) {
    return child<QPlainTextEdit>(app, "preview")->toPlainText();
}

bool shown(const NimbrelApp* app, const char* name) {
    return !child<QWidget>(app, name)->isHidden();
}

}  // namespace

class ArchiveWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    // A first start, with no archive, shows what it always has; the archive is made.
    void firstStartIsAsItAlwaysWas() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        app->core().archive().wait_idle();
        QCOMPARE(label_text(app, "ov_weather"), QString("Weather: (pending)"));
        QCOMPARE(label_text(app, "ov_quakes"), QString("Earthquakes: (pending)"));
        // Both fetches failed and nothing is known: the line does not say "None", nor in green.
        const QString unknown = label_text(app, "ov_alert");
        QVERIFY2(unknown.startsWith("ALERTS: unknown since ") &&
                     unknown.endsWith(" UTC (no answer from the services)"),
                 qPrintable(unknown));
        QCOMPARE(text_colour(child<QLabel>(app, "ov_alert")), QColor(C_MUTED));
        for (const char* mark : {"ov_as_of", "w_as_of", "fc_as_of", "q_as_of", "map_as_of"})
            QVERIFY2(!shown(app, mark), mark);
        QVERIFY(std::filesystem::exists(h.env.archive_path()));
        // Nothing of the archive in the configuration of someone who changed nothing.
        QVERIFY(h.config_text().find("archive") == std::string::npos);
        QVERIFY(h.config_text().find("quake_archive") == std::string::npos);
    }

    // With the network down, the start shows the archive's last state, each part marked with
    // when it was fetched, and weighs no alert on it; the first fresh answer takes the mark off
    // its part only.
    void lastKnownStateThenTheFirstAnswer() {
        AppHarness h;
        const TimePoint then = std::chrono::floor<std::chrono::seconds>(utc_now()) - 1h;
        {
            Archive archive(h.env.archive_path());
            archive.store_reading(reading_at(then, 14.1));
            archive.store_quakes("all_day", strong_quakes(then), then + 1min);
        }
        NimbrelApp* app = h.start();
        QTRY_COMPARE(label_text(app, "ov_weather"), QString("Weather: 14.1\u00b0C / 57.4\u00b0F"));
        app->nb()->setCurrentWidget(app->tab_quakes());
        QTRY_COMPARE(child<QTableView>(app, "quake_tree")->model()->rowCount(), 3);
        app->nb()->setCurrentIndex(0);
        const QString weather_as_of = QString::fromStdString(as_of_text(then));
        const QString quakes_as_of = QString::fromStdString(as_of_text(then + 1min));
        QTRY_COMPARE(label_text(app, "ov_as_of"), "Last known, not current: weather " +
                                                      weather_as_of + " \u00b7 earthquakes " +
                                                      quakes_as_of);
        QCOMPARE(label_text(app, "w_as_of"), weather_as_of);
        QVERIFY(shown(app, "w_as_of") && shown(app, "weather_raw_as_of"));
        QCOMPARE(label_text(app, "q_as_of"), quakes_as_of);
        QCOMPARE(label_text(app, "map_as_of"), quakes_as_of);
        QVERIFY(app->tray()->tooltip().contains("wind 63.0 km/h (" + weather_as_of + ")"));
        QVERIFY(app->tray()->tooltip().contains("3 earthquakes, strongest M6.5 @ near the Bay 0 (" +
                                                quakes_as_of + ")"));

        // The fetches fail: the marks stay, and nothing was weighed of what the archive knew as
        // news; the ALERTS line says it does not know, and what was last known as of when.
        QVERIFY(h.settle());
        QCOMPARE(label_text(app, "w_as_of"), weather_as_of);
        const QString unknown = child<QLabel>(app, "ov_alert")->text();
        QVERIFY2(unknown.startsWith("ALERTS: unknown since ") &&
                     unknown.contains(QString::fromStdString(
                         "; last known as of " + fmt_ts(then + 1min) +
                         ": Quake Alert: magnitude \u2265 5.0 detected (max 6.5)")),
                 qPrintable(unknown));
        QVERIFY(!preview_text(app).contains("ALERT"));
        QCOMPARE(h.count_logged("ALERT"), 0);
        QVERIFY(!app->core().quakes().heard());
        // What the archive knew is shown, not handed on: the copy waits for this run's answer.
        h.dialogs->expect(nimbrel::testing::ExpectInformation{"Copy Weather JSON"});
        click(app, "btn_copy_weather_json");
        QVERIFY(h.dialogs->all_used());

        // A fresh reading: its part is current, the earthquakes still are not.
        ResultMessage fresh{reading_at(utc_now(), 9.5, 5.0)};
        QVERIFY(h.deliver(std::move(fresh)));
        QCOMPARE(label_text(app, "ov_weather"), QString("Weather: 9.5\u00b0C / 49.1\u00b0F"));
        QVERIFY(!shown(app, "w_as_of"));
        QCOMPARE(label_text(app, "ov_alert"), QString("ALERTS: None"));
        QCOMPARE(text_colour(child<QLabel>(app, "ov_alert")), QColor("#31ff7a"));
        QCOMPARE(label_text(app, "ov_as_of"),
                 "Last known, not current: earthquakes " + quakes_as_of);
        // A fresh result of the feed: nothing is left of the archive's stand-in.
        ResultMessage quakes{std::vector<QuakeEvent>{testing::sample_quake(2.0)}, "all_day"};
        QVERIFY(h.deliver(std::move(quakes)));
        QVERIFY(!shown(app, "ov_as_of"));
        QVERIFY(!shown(app, "q_as_of"));
        QVERIFY(!app->tray()->tooltip().contains("as of"));
    }

    // Every answer heard is kept, each in its place in the archive.
    void everyAnswerIsKept() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const TimePoint now = utc_now();
        QVERIFY(h.deliver(ResultMessage{reading_at(now, 11.0, 4.0)}));
        std::vector<QuakeEvent> events = strong_quakes(now);
        events[1].updated_utc = now;
        QVERIFY(h.deliver(ResultMessage{events, "all_day"}));
        // The feed's next answer comes minutes later, when this one is written: one that came
        // while it still waited would replace it.
        app->core().archive().wait_idle();
        events[1].mag = 5.9;  // revised
        events[1].updated_utc = now + 1min;
        QVERIFY(h.deliver(ResultMessage{events, "all_day"}));
        app->core().archive().wait_idle();
        Archive archive(h.env.archive_path());
        QCOMPARE(archive.readings({DEFAULT_LAT, DEFAULT_LON}, now - 1min, now + 1min).size(),
                 std::size_t{1});
        QCOMPARE(archive.events({}).size(), std::size_t{3});
        QCOMPARE(archive.revisions("nc1").size(), std::size_t{2});
        QCOMPARE(archive.last_feed("all_day")->events[1].mag, std::optional(5.9));
    }

    // A damaged archive is set aside and said so once; a new one starts and takes what comes.
    void damagedArchiveIsSetAside() {
        AppHarness h;
        std::string bytes(16 * 1024, '\0');
        std::mt19937 random(7);
        for (char& c : bytes) c = static_cast<char>(random());
        testing::write_bytes(h.env.archive_path(), bytes);
        NimbrelApp* app = h.start();
        QTRY_VERIFY(app->status_line()->toolTip().startsWith(
            "The archive was damaged and was set aside as archive.sqlite.damaged-"));
        QVERIFY(h.settle());
        QVERIFY(h.deliver(ResultMessage{reading_at(utc_now(), 3.0)}));
        app->core().archive().wait_idle();
        QCOMPARE(label_text(app, "ov_weather"), QString("Weather: 3.0\u00b0C / 37.4\u00b0F"));
        int aside = 0;
        for (const std::string& name : testing::folder_entries(h.env.data_dir))
            aside += name.starts_with("archive.sqlite.damaged-") && !name.ends_with("-wal");
        QCOMPARE(aside, 1);
        QCOMPARE(Archive(h.env.archive_path()).events({}).size(), std::size_t{0});
    }

    // A folder that takes no archive: the window works as before and says so once.
    void archiveThatCannotBeWrittenIsSaidOnce() {
        AppHarness h;
        // Where the file should be stands a folder: SQLite cannot open it, whoever runs this.
        std::filesystem::create_directory(h.env.archive_path());
        h.env.archive_retry = 50ms;
        NimbrelApp* app = h.start();
        QTRY_VERIFY(app->status_line()->toolTip().startsWith("The archive cannot be written"));
        QVERIFY(h.settle());
        QVERIFY(h.deliver(ResultMessage{reading_at(utc_now(), 3.0)}));
        QCOMPARE(label_text(app, "ov_weather"), QString("Weather: 3.0\u00b0C / 37.4\u00b0F"));
        // Tried again and again, not told again: the status line has moved on to the log.
        QTest::qWait(200);
        QVERIFY(!app->status_line()->text().contains("archive"));
        // Room at last: what was kept is written.
        std::filesystem::remove(h.env.archive_path());
        QTRY_VERIFY(std::filesystem::exists(h.env.archive_path()));
        QTRY_VERIFY_WITH_TIMEOUT(
            Archive(h.env.archive_path())
                    .readings({DEFAULT_LAT, DEFAULT_LON}, utc_now() - 1min, utc_now())
                    .size() == 1,
            3000);
    }

    // "Keep the archive for" is a setting of its own, written once changed; "Clear Archive"
    // asks first.
    void keepingAndClearing() {
        AppHarness h;
        {
            Archive archive(h.env.archive_path());
            archive.store_reading(reading_at(utc_now() - std::chrono::days(40), 1.0));
            archive.store_reading(reading_at(utc_now() - std::chrono::days(2), 2.0));
        }
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        auto* keep = child<QComboBox>(app, "archive_keep_var");
        QCOMPARE(keep->currentText(), QString("1 year"));
        QTRY_VERIFY(label_text(app, "archive_size").startsWith("Size: "));
        QVERIFY(label_text(app, "archive_size") != "Size: --");
        keep->setFocus();
        QTest::keyClick(keep, Qt::Key_Up);  // 30 days
        QTRY_VERIFY(h.config_text().find("\"archive_keep_days\": 30") != std::string::npos);
        app->core().archive().wait_idle();
        const GeoPoint here{DEFAULT_LAT, DEFAULT_LON};
        QCOMPARE(Archive(h.env.archive_path())
                     .readings(here, utc_now() - std::chrono::days(50), utc_now())
                     .size(),
                 std::size_t{1});

        h.dialogs->expect(ExpectQuestion{"Clear Archive", false});
        click(app, "btn_clear_archive");
        app->core().archive().wait_idle();
        QCOMPARE(Archive(h.env.archive_path())
                     .readings(here, utc_now() - std::chrono::days(50), utc_now())
                     .size(),
                 std::size_t{1});
        h.dialogs->expect(ExpectQuestion{"Clear Archive", true});
        click(app, "btn_clear_archive");
        app->core().archive().wait_idle();
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(Archive(h.env.archive_path())
                     .readings(here, utc_now() - std::chrono::days(50), utc_now())
                     .size(),
                 std::size_t{0});
    }
};

QTEST_MAIN(ArchiveWindowTest)
#include "archive_window_test.moc"
