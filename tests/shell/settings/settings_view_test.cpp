// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "feeds/http_client.h"
#include "shell/desktop/desktop_opener.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/config_viewer.h"
#include "widgets/step_field.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::ExpectError;
using nimbrel::testing::field_text;
using nimbrel::testing::sample_quake;
using nimbrel::testing::type_into;

// Tests the Settings tab from typed text to stored value: the location fields, the refresh and
// threshold fields, the configuration viewer and the data folder button. Each test opens a window
// on its own AppHarness, acts on widgets by object name and checks the settings, the file and the
// log together, so a refused entry must leave all three untouched. Files and environment hooks
// that the window is to use are put in place before start(), and expected dialogs are queued
// before the click that raises them.
class SettingsViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    // The file gives three keys and the rest come from the defaults. Numbers are brought to the
    // type of their setting: the integer 38 shows as 38.0, the interval 90.7 is cut to 90 rather
    // than rounded to 91, and the threshold 12 shows as 12.0.
    void fieldsStartFromTheSettings() {
        AppHarness h;
        // Written before start(), since the fields are filled from the settings read as the window
        // starts.
        testing::write_bytes(
            h.env.config_path(),
            R"({"lat": 38, "refresh_quakes_sec": 90.7, "mag_alert_threshold": 12})");
        NimbrelApp* app = h.start();
        QCOMPARE(field_text(app, "loc_label_var"), QString("SF Bay (Default)"));
        QCOMPARE(field_text(app, "lat_var"), QString("38.0"));
        QCOMPARE(field_text(app, "lon_var"), QString("-122.4194"));
        QCOMPARE(field_text(app, "rw_var"), QString("120"));
        QCOMPARE(field_text(app, "rq_var"), QString("90"));
        QCOMPARE(field_text(app, "mag_cfg_var"), QString("12.0"));
        QCOMPARE(child<QLabel>(app, "config_path")->text(),
                 QString::fromStdString("Config: " + h.env.config_path().string()));
        QCOMPARE(child<QLabel>(app, "log_path")->text(),
                 QString::fromStdString("Log:    " + h.env.log_path().string()));
        // Assistive technology announces a field by its accessible name; the field's object name
        // is passed as the message so that a failure tells which one lacks it.
        for (const char* name :
             {"loc_label_var", "lat_var", "lon_var", "rw_var", "rq_var", "mag_cfg_var", "mag_spin"})
            QVERIFY2(!child<QWidget>(app, name)->accessibleName().isEmpty(), name);
    }

    // Two refusals are told apart: text that is no number gives Invalid Input, and a number
    // outside the bounds gives Invalid Coordinates.
    void badCoordinatesChangeNothing_data() {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("title");
        // Just past the bound; 90 itself is accepted, as the "bounds" row of
        // applyLocationStoresLogsAndFetches shows.
        QTest::newRow("latitude 90.5") << "90.5"
                                       << "0"
                                       << "Invalid Coordinates";
        QTest::newRow("longitude -180.01") << "0"
                                           << "-180.01"
                                           << "Invalid Coordinates";
        // "nan" counts as numeric and is refused by the range check. Every ordered comparison with
        // NaN is false, so a check that only asked whether the value is below -90 or above 90
        // would let it through.
        QTest::newRow("latitude nan") << "nan"
                                      << "0"
                                      << "Invalid Coordinates";
        QTest::newRow("empty latitude") << ""
                                        << "0"
                                        << "Invalid Input";
        QTest::newRow("words for longitude") << "1"
                                             << "east"
                                             << "Invalid Input";
    }

    // A refused location leaves everything as it was: the label, which was valid by itself, the
    // file, the log, the fetch times and the number of fetches.
    void badCoordinatesChangeNothing() {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, title);
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // The start-up fetch is already logged by now, so the count is compared with this figure
        // and not with zero.
        const int fetches = h.count_logged("FETCH weather");
        type_into(app, "loc_label_var", "Elsewhere");
        type_into(app, "lat_var", lat);
        type_into(app, "lon_var", lon);
        h.dialogs->expect(ExpectError{title});
        click(app, "btn_apply_location");
        QVERIFY(h.dialogs->all_used());
        // The title picks the text: the two must always come as a pair.
        QCOMPARE(h.dialogs->shown.back().text,
                 title == "Invalid Input"
                     ? QString("Latitude and Longitude must be numeric.")
                     : QString("Latitude must be [-90, 90] and longitude [-180, 180]."));
        QCOMPARE(app->core().settings().values().location_label, std::string("SF Bay (Default)"));
        QCOMPARE(app->core().settings().values().lat, 37.7749);
        QVERIFY(!std::filesystem::exists(h.env.config_path()));
        QCOMPARE(h.count_logged("LOCATION UPDATED"), 0);
        // Applying resets both fetch times before it fetches; they stand as they were.
        QVERIFY(app->core().feeds().last_fetch(Feed::Weather) > 0 &&
                app->core().feeds().last_fetch(Feed::Quakes) > 0);
        // An apply that went through would ask for the weather of the new place, so an unchanged
        // count shows that none was requested.
        QCOMPARE(h.count_logged("FETCH weather"), fetches);
    }

    // The first three columns are typed into the fields; the others are what must come out in the
    // settings, the log and the file.
    void applyLocationStoresLogsAndFetches_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("stored_label");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<double>("stored_lat");
        QTest::addColumn<double>("stored_lon");
        QTest::addColumn<QString>("fetched");
        // The bounds belong to the valid range: 90 and -180 are taken as they are, and the next
        // row does the same for -90 and 180.
        QTest::newRow("bounds") << "Pole"
                                << "90"
                                << "-180"
                                << "Pole"
                                << "LOCATION UPDATED -> Pole (90.0000, -180.0000)" << 90.0 << -180.0
                                << "FETCH weather lat=90.0000 lon=-180.0000 label='Pole'";
        QTest::newRow("other bounds")
            << "South"
            << "-90"
            << "180"
            << "South"
            << "LOCATION UPDATED -> South (-90.0000, 180.0000)" << -90.0 << 180.0
            << "FETCH weather lat=-90.0000 lon=180.0000 label='South'";
        // A label of nothing but spaces does not become an empty name, and spaces around a
        // coordinate do not stop it from being read.
        QTest::newRow("label of spaces")
            << "   "
            << " 51.5 "
            << "-0.1275"
            << "SF Bay (Default)"
            << "LOCATION UPDATED -> SF Bay (Default) (51.5000, -0.1275)" << 51.5 << -0.1275
            << "FETCH weather lat=51.5000 lon=-0.1275 label='SF Bay (Default)'";
        // The label is stored trimmed, and the usual number spellings are accepted: 1e1 is 10 and
        // +2 is 2. The log gives both with four decimals.
        QTest::newRow("spaces around")
            << "  Home  "
            << "1e1"
            << "+2"
            << "Home"
            << "LOCATION UPDATED -> Home (10.0000, 2.0000)" << 10.0 << 2.0
            << "FETCH weather lat=10.0000 lon=2.0000 label='Home'";
    }

    // Apply does its work in two parts. The settings, file, log line and zeroed fetch times are
    // there as soon as the click returns; the fetch itself follows from the event loop and has to
    // be waited for.
    void applyLocationStoresLogsAndFetches() {
        QFETCH(QString, label);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, stored_label);
        QFETCH(QString, logged);
        QFETCH(double, stored_lat);
        QFETCH(double, stored_lon);
        QFETCH(QString, fetched);
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        type_into(app, "loc_label_var", label);
        type_into(app, "lat_var", lat);
        type_into(app, "lon_var", lon);
        click(app, "btn_apply_location");
        QCOMPARE(QString::fromStdString(app->core().settings().values().location_label),
                 stored_label);
        // A time of 0 makes both feeds due at once. It is checked before anything runs the event
        // loop again, since a fetch that starts would set a new time.
        QCOMPARE(app->core().feeds().last_fetch(Feed::Weather), 0.0);
        QCOMPARE(app->core().feeds().last_fetch(Feed::Quakes), 0.0);
        QCOMPARE(h.count_logged(logged), 1);
        QCOMPARE(field_text(app, "loc_label_var"), label);  // the entry keeps what was typed
        // A first run writes only the three location keys.
        const Json file = parse_json(h.config_text());
        // The refresh intervals and the threshold are not written by applying a place, so they
        // stay out of a file that did not have them.
        QCOMPARE(file.as_object().size(), std::size_t{3});
        QCOMPARE(QString::fromStdString(file.find("location_label")->as_string()), stored_label);
        QCOMPARE(file.find("lat")->as_double(), stored_lat);
        QCOMPARE(file.find("lon")->as_double(), stored_lon);
        // This wait runs the event loop. One second is far below the 120 s weather interval, so
        // only a fetch brought forward by Apply can meet it.
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged(fetched), 1, 1000);
    }

    // The text is compared whole, because parsing it would hide a change in key order, indentation
    // or number format.
    void firstRunFileHoldsTheThreeKeysInOrder() {
        AppHarness h;
        NimbrelApp* app = h.start();
        click(app, "btn_apply_location");  // the fields as they were: nothing changed
        QCOMPARE(h.config_text(), std::string("{\n"
                                              "  \"location_label\": \"SF Bay (Default)\",\n"
                                              "  \"lat\": 37.7749,\n"
                                              "  \"lon\": -122.4194\n"
                                              "}"));
        // Applying the same place still counts as an update and is logged once.
        QCOMPARE(h.count_logged("LOCATION UPDATED -> SF Bay (Default) (37.7749, -122.4194)"), 1);
    }

    // Intervals are stored as typed, with no lower limit (3 s, and later 0) and with the fraction
    // cut off (90.7 becomes 90). The threshold keeps its decimals.
    void applySettingsStoresWhatWasTyped() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // M12.5 is above the threshold of 5.0 before Apply and above the 12 after it, so an alert
        // is due both times.
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(12.5)}}));
        type_into(app, "rw_var", "3");
        type_into(app, "rq_var", "90.7");
        type_into(app, "mag_cfg_var", "12");
        // Taken after the delivery has already told its alert; the one more expected below comes
        // from Apply weighing the held events again.
        const int alerts = child<QPlainTextEdit>(app, "preview")->toPlainText().count("] ALERT: ");
        click(app, "btn_apply_settings");
        QCOMPARE(app->core().settings().values().refresh_weather_sec, std::int64_t{3});
        QCOMPARE(app->core().settings().values().refresh_quakes_sec, std::int64_t{90});
        QCOMPARE(app->core().settings().values().mag_alert_threshold, 12.0);
        // The other threshold field follows the stored value and shows it formatted, while the
        // field typed into keeps its "12".
        QCOMPARE(field_text(app, "mag_spin"), QString("12.0"));
        QCOMPARE(field_text(app, "mag_cfg_var"), QString("12"));  // fields are not rewritten
        QCOMPARE(h.count_logged("SET refresh weather=3s quakes=90s magAlert=12.0"), 1);
        QCOMPARE(child<QPlainTextEdit>(app, "preview")->toPlainText().count("] ALERT: "),
                 alerts + 1);
        const std::string config = h.config_text();
        QVERIFY(config.find("\"refresh_weather_sec\": 3,") != std::string::npos);
        QVERIFY(config.find("\"refresh_quakes_sec\": 90,") != std::string::npos);
        // The newline straight after the number, with no comma, shows that the threshold is the
        // last key of the file.
        QVERIFY(config.find("\"mag_alert_threshold\": 12.0\n") != std::string::npos);

        // Zero is a valid interval here, not an error: no dialog is expected.
        type_into(app, "rq_var", "0");
        click(app, "btn_apply_settings");
        QCOMPARE(app->core().settings().values().refresh_quakes_sec, std::int64_t{0});
    }

    // Each row has one field that cannot be stored and two that can.
    void aFieldWithoutANumberStoresNothing_data() {
        QTest::addColumn<QString>("weather");
        QTest::addColumn<QString>("quakes");
        QTest::addColumn<QString>("threshold");
        QTest::newRow("empty weather") << ""
                                       << "60"
                                       << "4.0";
        QTest::newRow("words for quakes") << "30"
                                          << "often"
                                          << "4.0";
        QTest::newRow("infinite threshold") << "30"
                                            << "60"
                                            << "inf";
        // 1e20 is a finite number, but a std::int64_t ends near 9.22e18, so the value must be
        // refused before it is converted: converting it out of range is undefined behaviour in
        // C++.
        QTest::newRow("interval beyond 64 bits") << "1e20"
                                                 << "60"
                                                 << "4.0";
    }

    // All three fields are checked before any is stored. In the "infinite threshold" row the 30
    // and 60 are valid, yet the intervals stay at 120 and 180.
    void aFieldWithoutANumberStoresNothing() {
        QFETCH(QString, weather);
        QFETCH(QString, quakes);
        QFETCH(QString, threshold);
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        type_into(app, "rw_var", weather);
        type_into(app, "rq_var", quakes);
        type_into(app, "mag_cfg_var", threshold);
        h.dialogs->expect(ExpectError{"Invalid Settings"});
        click(app, "btn_apply_settings");
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(h.dialogs->shown.back().text,
                 QString("Refresh intervals and the magnitude threshold must be numbers."));
        QCOMPARE(app->core().settings().values().refresh_weather_sec, std::int64_t{120});
        QCOMPARE(app->core().settings().values().refresh_quakes_sec, std::int64_t{180});
        QCOMPARE(app->core().settings().values().mag_alert_threshold, 5.0);
        QCOMPARE(field_text(app, "mag_spin"), QString("5.0"));
        // Even the start of the log line is absent, so the refusal came before the logging step.
        QCOMPARE(h.count_logged("SET "), 0);
        QVERIFY(!std::filesystem::exists(h.env.config_path()));
    }

    // Each click opens a viewer of its own that reads the file at that moment. The file is changed
    // between the clicks, so the first viewer must keep the old text and the second show the new.
    void configViewerShowsTheFileAsItWasWhenOpened() {
        AppHarness h;
        // The keys are written out of order and on one line, to show that the viewer sorts them at
        // each level and indents by two spaces instead of showing the raw bytes.
        testing::write_bytes(h.env.config_path(), R"({"zeta": 1, "alpha": {"b": 2, "a": [true]}})");
        NimbrelApp* app = h.start();
        click(app, "btn_open_config");
        testing::write_bytes(h.env.config_path(), R"({"edited": "later"})");
        click(app, "btn_open_config");
        // findChildren gives children in the order they were added to the parent, so viewers[0] is
        // the one opened first; the checks below rely on that.
        const QList<ConfigViewer*> viewers = app->findChildren<ConfigViewer*>();
        QCOMPARE(viewers.size(), 2);
        for (ConfigViewer* viewer : viewers) {
            QCOMPARE(viewer->windowTitle(), QString("Config (JSON)"));
            QCOMPARE(viewer->size(), QSize(760, 520));
            // A viewer is a child of the main window, and so found and destroyed with it, yet it
            // must still be a separate window.
            QVERIFY(viewer->isWindow());
            QVERIFY(viewer->isVisible());
            QVERIFY(child<QPlainTextEdit>(viewer, "config_text")->isReadOnly());
        }
        QCOMPARE(child<QPlainTextEdit>(viewers[0], "config_text")->toPlainText(),
                 QString("{\n  \"alpha\": {\n    \"a\": [\n      true\n    ],\n    \"b\": 2\n"
                         "  },\n  \"zeta\": 1\n}"));
        QCOMPARE(child<QPlainTextEdit>(viewers[1], "config_text")->toPlainText(),
                 QString("{\n  \"edited\": \"later\"\n}"));
        QVERIFY(app->isEnabled());  // not modal

        // The viewers close with the main window.
        QPointer<ConfigViewer> first = viewers[0];
        app->close();
        // A QPointer turns null when its object is destroyed. Polling leaves room for a deletion
        // that waits for the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 2000);
    }

    // The first click finds no file; the second finds valid JSON that is an array and not an
    // object. Both show {} and raise no dialog.
    void configViewerOfAMissingOrBrokenFileShowsAnEmptyObject() {
        AppHarness h;
        NimbrelApp* app = h.start();
        click(app, "btn_open_config");
        testing::write_bytes(h.env.config_path(), "[1, 2]");
        click(app, "btn_open_config");
        const QList<ConfigViewer*> viewers = app->findChildren<ConfigViewer*>();
        QCOMPARE(viewers.size(), 2);
        for (ConfigViewer* viewer : viewers)
            QCOMPARE(child<QPlainTextEdit>(viewer, "config_text")->toPlainText(), QString("{}"));
    }

    void openDataFolder() {
        AppHarness h;
        QStringList opened;
        QString failure;
        // Stands in for the desktop: it records the path and returns the reason for a failure,
        // where an empty string means the folder opened. It captures by reference, so setting
        // failure later changes what the next click gets.
        h.env.open_on_desktop = [&](const QString& path) {
            opened << path;
            return failure;
        };
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        click(app, "btn_open_data_folder");
        const QString folder = QString::fromStdString(h.env.data_dir.string());
        QCOMPARE(opened, QStringList{folder});
        QVERIFY(h.log_lines().last().endsWith("] OPEN folder -> " + folder));

        // From here the opener reports a failure. The user sees its reason word for word, and no
        // OPEN line is logged, as the line count shows.
        failure = "No such file or directory";
        const int lines = h.log_lines().size();
        h.dialogs->expect(ExpectError{"Open Folder Failed"});
        click(app, "btn_open_data_folder");
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(h.dialogs->shown.back().text, failure);
        QCOMPARE(h.log_lines().size(), lines);
    }

    void aCommandThatCannotStartGivesItsReason() {
        const QString reason = start_detached("nimbrel-no-such-command", {"/tmp"});
        QVERIFY2(reason.contains("No such file or directory"), qPrintable(reason));
        testing::TempDir dir;
        // The command "true" ignores its argument and exits at once, so nothing opens on the
        // desktop of whoever runs the test.
        QCOMPARE(start_detached("true", {QString::fromStdString(dir.path().string())}), QString());
    }
};

QTEST_MAIN(SettingsViewTest)
#include "settings_view_test.moc"
