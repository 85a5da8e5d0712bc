// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "feeds/http_client.h"
#include "support/app_harness.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::ExpectError;
using nimbrel::testing::field_text;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;
using nimbrel::testing::type_into;

namespace {

// The configuration a first run writes when its window closes: the six keys alone.
constexpr const char* SIX_KEYS =
    "{\n  \"location_label\": \"SF Bay (Default)\",\n  \"lat\": 37.7749,\n  \"lon\": "
    "-122.4194,\n  \"refresh_weather_sec\": 120,\n  \"refresh_quakes_sec\": 180,\n  "
    "\"mag_alert_threshold\": 5.0\n}";

// Only magnitude, place and coordinates are set here; the time, depth and page stay those of
// sample_quake, so the events differ just in what the nearby rule weighs.
QuakeEvent quake_at(double mag, double lat, double lon, std::string place) {
    QuakeEvent e = sample_quake(mag, std::move(place));
    e.lat = lat;
    e.lon = lon;
    return e;
}

}  // namespace

// Drives the nearby quake settings through the real window: each test starts its own AppHarness,
// types into fields found by object name, clicks Apply, then reads the result back from the
// settings in memory, the configuration file, the log and the Overview's alert line. A test that
// needs a quiet start calls settle() before it counts log lines or delivers events.
class NearbySettingsTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest runs this slot once, ahead of the others, so the HTTP set-up is done before the first
    // harness opens a window.
    void initTestCase() { http_global_init(); }

    // The nearby and notification settings stay out of the file while they hold their defaults, so
    // a user who never touches them keeps a file of six keys.
    void untouchedSettingsKeepTheFileAsItWas() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QCOMPARE(field_text(app, "nearby_km_var"), QString("0.0"));
        QCOMPARE(field_text(app, "nearby_mag_var"), QString("2.5"));
        QVERIFY(child<QCheckBox>(app, "notify_var")->isChecked());
        // Apply stores the fields as they stand, 0.0 km and M2.5 among them, and must not add
        // their keys.
        click(app, "btn_apply_settings");
        QCOMPARE(h.config_text(), std::string(SIX_KEYS));
        // Closing writes too, so the same text is expected a second time.
        app->close();
        QCOMPARE(h.config_text(), std::string(SIX_KEYS));
    }

    // A key enters the file once its value differs from the default and then stays, even when the
    // value goes back. The second window shows that what was written is also read.
    void aChangedSettingIsWrittenAndRead() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        type_into(app, "nearby_km_var", "300");
        click(app, "btn_apply_settings");
        QCOMPARE(app->core().settings().values().nearby_radius_km, 300.0);
        const std::string written = h.config_text();
        QVERIFY(written.find("\"nearby_radius_km\": 300.0") != std::string::npos);
        // Apply took the magnitude field as well, but it still held 2.5, so its key is left out.
        QVERIFY(written.find("nearby_min_mag") == std::string::npos);
        // The SET line says what it always said.
        QCOMPARE(h.log_lines().last().section("] ", 1),
                 QString("SET refresh weather=120s quakes=180s magAlert=5.0"));
        // Back to the default, the key stays and says so.
        type_into(app, "nearby_km_var", "0");
        click(app, "btn_apply_settings");
        QVERIFY(h.config_text().find("\"nearby_radius_km\": 0.0") != std::string::npos);

        // The check box needs no Apply: the click alone changes the setting and the file.
        child<QCheckBox>(app, "notify_var")->click();
        QVERIFY(!app->core().settings().values().desktop_notifications);
        QVERIFY(h.config_text().find("\"desktop_notifications\": false") != std::string::npos);
        // The first window must be gone before another starts on the same data folder; what the
        // second one shows can then only come from the file.
        delete app;

        NimbrelApp* again = h.start();
        QVERIFY(!child<QCheckBox>(again, "notify_var")->isChecked());
        QCOMPARE(field_text(again, "nearby_km_var"), QString("0.0"));
    }

    // Each row spoils one of the two fields and leaves the other valid, so the refusal can be put
    // down to that one field.
    void badNearbyValuesStoreNothing_data() {
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("magnitude");
        QTest::newRow("negative radius") << "-5"
                                         << "2.5";
        QTest::newRow("no number") << "far"
                                   << "2.5";
        // Floating-point parsers commonly take "inf" and "nan" as numbers, so these rows ask for a
        // check that the value is finite, not only that it parses.
        QTest::newRow("infinite radius") << "inf"
                                         << "2.5";
        QTest::newRow("magnitude not a number") << "100"
                                                << "nan";
        QTest::newRow("empty magnitude") << "100"
                                         << "";
    }

    // One bad nearby field refuses the whole Apply: the valid weather interval typed beside it
    // must not be stored either.
    void badNearbyValuesStoreNothing() {
        QFETCH(QString, radius);
        QFETCH(QString, magnitude);
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // Counted after settle(), so that the lines of the start-up fetches are already in and any
        // further line comes from Apply.
        const int lines = static_cast<int>(h.log_lines().size());
        type_into(app, "rw_var", "60");
        type_into(app, "nearby_km_var", radius);
        type_into(app, "nearby_mag_var", magnitude);
        // The answer is queued before the click, because the error dialog comes up while the click
        // is being handled.
        h.dialogs->expect(ExpectError{"Invalid Settings"});
        click(app, "btn_apply_settings");
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(h.dialogs->shown.back().text,
                 QString("The nearby radius must be a number of km, 0 or more, and the nearby "
                         "minimum magnitude a number."));
        // Still 120 and not the 60 typed above, though 60 is a valid interval.
        QCOMPARE(app->core().settings().values().refresh_weather_sec, std::int64_t{120});
        QCOMPARE(app->core().settings().values().nearby_radius_km, 0.0);
        QCOMPARE(static_cast<int>(h.log_lines().size()), lines);
        // Nothing was saved earlier in this run, so a file here could only come from the refused
        // Apply.
        QVERIFY(!std::filesystem::exists(h.env.config_path()));
    }

    // Takes the same two quakes through changing rules without delivering them again: each Apply
    // weighs the events already held.
    void nearbyQuakeJoinsTheAlerts() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // A quake one degree north of the place: 111 km on the sphere.
        const std::vector<QuakeEvent> quakes = {quake_at(5.2, 38.7749, -122.4194, "Up north"),
                                                quake_at(3.1, 37.8749, -122.4194, "Close by")};
        // The radius is still 0, so even the quake 11 km away is not nearby and only the magnitude
        // rule (5.2 against 5.0) speaks.
        QVERIFY(h.deliver({quakes}));
        QCOMPARE(label_text(app, "ov_alert"),
                 QString("ALERTS: Quake Alert: magnitude \u2265 5.0 detected (max 5.2)"));
        // Both quakes now pass, at 111 and 11 km within 200 and M5.2 and M3.1 above 3, yet the
        // line names one: the M5.2, not the closer one.
        type_into(app, "nearby_km_var", "200");
        type_into(app, "nearby_mag_var", "3");
        click(app, "btn_apply_settings");
        QCOMPARE(label_text(app, "ov_alert"),
                 QString("ALERTS: Quake Alert: magnitude \u2265 5.0 detected (max 5.2)  |  Nearby "
                         "Quake: M5.2 111 km from SF Bay (Default) (Up north)"));
        // A threshold of 6 silences the magnitude rule, as 5.2 is below it, and a radius of 100
        // drops the quake at 111 km. The M3.1 is left, 0.1 degree north, which is 11 km.
        type_into(app, "mag_cfg_var", "6");
        type_into(app, "nearby_km_var", "100");
        click(app, "btn_apply_settings");
        QCOMPARE(label_text(app, "ov_alert"),
                 QString("ALERTS: Nearby Quake: M3.1 11 km from SF Bay (Default) (Close by)"));
        // The alert colour must also show when the nearby rule is the only one speaking.
        QVERIFY(child<QLabel>(app, "ov_alert")->styleSheet().contains("#ffb020"));
        const QString preview = child<QPlainTextEdit>(app, "preview")->toPlainText();
        QVERIFY(preview.endsWith(
            "] ALERT: Nearby Quake: M3.1 11 km from SF Bay (Default) (Close by)\n"));
        // In miles: the line follows, and nothing new is told in the preview.
        auto* distance = child<QComboBox>(app, "unit_distance_var");
        // 11.1 km is 6.9 miles, shown as 7.
        distance->setCurrentIndex(distance->findText("miles"));
        QCOMPARE(label_text(app, "ov_alert"),
                 QString("ALERTS: Nearby Quake: M3.1 7 mi from SF Bay (Default) (Close by)"));
        // The whole text is compared, so an alert told again merely because its unit changed would
        // fail here.
        QCOMPARE(child<QPlainTextEdit>(app, "preview")->toPlainText(), preview);
    }
};

// The windows need a QApplication, which this main creates; the moc file is included below because
// the Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(NearbySettingsTest)
#include "nearby_settings_test.moc"
