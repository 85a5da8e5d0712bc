// SPDX-License-Identifier: GPL-3.0-or-later
// The Overview on its own, without the window: the lines it shows of what it is given, the lines
// that wait hidden until they have something to say, and the preview.
#include <QPlainTextEdit>
#include <QTest>

#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/overview_tab.h"
#include "views/places_card.h"
#include "widgets/theme.h"

using namespace nimbrel;
using nimbrel::testing::child;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;
using nimbrel::testing::sample_weather;

// Builds an OverviewTab directly, calls its show methods and reads the resulting labels back by
// object name. The first test covers the lines for weather, quakes and clock, including their
// wording for absent data. The second separates lines that keep a resting text from those that
// hide when handed an empty string. The last checks that an appended preview entry follows the
// existing text, while a replacement discards it.
class OverviewTabTest : public QObject {
    Q_OBJECT

    static bool shown(const OverviewTab& tab, const char* name) {
        // Asks whether the widget would show if the tab did, since these tests never show the tab
        // itself.
        return child<QWidget>(&tab, name)->isVisibleTo(&tab);
    }

  private slots:
    void showsWhatItIsGiven() {
        OverviewTab tab("Harbour");
        QCOMPARE(label_text(&tab, "ov_loc"), QString("Location: Harbour"));
        QCOMPARE(label_text(&tab, "ov_weather"), QString("Weather: (pending)"));

        WeatherSnapshot reading = sample_weather(14.1, 20.0);
        tab.show_weather(reading);
        // 14.1 × 9 / 5 + 32 = 57.38, rounded to one decimal as 57.4.
        QCOMPARE(label_text(&tab, "ov_weather"), QString("Weather: 14.1\u00b0C / 57.4\u00b0F"));
        // The reading brings its own place name, which takes over from the "Harbour" given at
        // construction.
        QVERIFY(label_text(&tab, "ov_loc").startsWith("Location: Testville  ("));
        // A reading without a temperature is "unavailable", distinct from "(pending)", which
        // stands before any reading has come.
        reading.temperature_c.reset();
        tab.show_weather(reading);
        QCOMPARE(label_text(&tab, "ov_weather"), QString("Weather: unavailable"));

        tab.show_quakes({sample_quake(6.1, "Strong"), sample_quake(2.0, "Small")});
        // The 2 is the size of the list, and the event named is the one at its front.
        QCOMPARE(label_text(&tab, "ov_quakes"),
                 QString("Earthquakes: 2 events (latest: M6.1 @ Strong)"));
        tab.show_quakes({});
        QCOMPARE(label_text(&tab, "ov_quakes"), QString("Earthquakes: none (feed empty)"));

        tab.show_clock("UTC: 2027-01-04 10:00:00", "Uptime: 00:00:05");
        QCOMPARE(label_text(&tab, "clock_utc"), QString("UTC: 2027-01-04 10:00:00"));
        QCOMPARE(label_text(&tab, "clock_uptime"), QString("Uptime: 00:00:05"));
    }

    // The ALERTS line always stands; the lines beneath it and beside the outlook and the air
    // show only while they hold.
    void linesThatWaitUntilTheyHold() {
        OverviewTab tab("Harbour");
        QCOMPARE(label_text(&tab, "ov_alert"), QString("ALERTS: None"));
        tab.show_alerts("Quake M6.1 | Wind 63.0 km/h");
        QCOMPARE(label_text(&tab, "ov_alert"), QString("ALERTS: Quake M6.1 | Wind 63.0 km/h"));
        // An empty text brings back "None" here, whereas the lines in the table below disappear.
        tab.show_alerts({});
        QCOMPARE(label_text(&tab, "ov_alert"), QString("ALERTS: None"));

        // Gives setters of different shapes one signature, so a single loop can drive them.
        // show_outlook and show_air each fill two labels: the first argument stays fixed, and only
        // the second reaches the line under test.
        const struct {
            const char* name;
            std::function<void(const std::string&)> show;
        } lines[] = {
            {"ov_shaking", [&](const std::string& s) { tab.show_shaking(s); }},
            {"ov_shaking_alert", [&](const std::string& s) { tab.show_shaking_alert(s); }},
            {"ov_wind_ahead", [&](const std::string& s) { tab.show_outlook("Next 24 h: dry", s); }},
            {"ov_air_ahead", [&](const std::string& s) { tab.show_air("Air: AQI 42", s); }},
            {"ov_as_of", [&](const std::string& s) { tab.show_as_of(s); }},
        };
        // Each line goes from hidden to shown and back to hidden, so a setter that reveals its
        // line but fails to hide it again is caught. The name passed to QVERIFY2 tells which line
        // failed.
        for (const auto& line : lines) {
            QVERIFY2(!shown(tab, line.name), line.name);
            line.show("said");
            QVERIFY2(shown(tab, line.name), line.name);
            QCOMPARE(label_text(&tab, line.name), QString("said"));
            line.show("");
            QVERIFY2(!shown(tab, line.name), line.name);
        }
        // The loop's last calls passed an empty second text, which must hide only the companion
        // line and leave this one standing.
        QCOMPARE(label_text(&tab, "ov_outlook"), QString("Next 24 h: dry"));
        QCOMPARE(label_text(&tab, "ov_air"), QString("Air: AQI 42"));
        tab.show_warnings("Warnings: none in force", C_MUTED);
        QCOMPARE(label_text(&tab, "ov_warnings"), QString("Warnings: none in force"));
        QVERIFY(!tab.places_card()->isVisibleTo(&tab));
    }

    void thePreviewGrowsAndIsReplaced() {
        OverviewTab tab("Harbour");
        auto* preview = child<QPlainTextEdit>(&tab, "preview");
        QCOMPARE(preview->toPlainText(), QString("BOOT: Waiting for telemetry...\n"));
        tab._append_preview("ALERT", "Quake M6.1");
        // The time comes from the clock, so only its shape is matched. The leading \n demands that
        // the entry start on a line of its own after the boot text, and the closing $ that nothing
        // follows it.
        QVERIFY(preview->toPlainText().contains(QRegularExpression(
            R"(\n\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC\] ALERT: Quake M6\.1\n?$)")));
        tab.replace_preview("{\n  \"a\": 1\n}\n");
        // An exact comparison, so neither the boot line nor the appended alert may remain.
        QCOMPARE(preview->toPlainText(), QString("{\n  \"a\": 1\n}\n"));
    }
};

QTEST_MAIN(OverviewTabTest)
#include "overview_tab_test.moc"
