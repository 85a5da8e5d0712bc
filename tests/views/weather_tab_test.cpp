// SPDX-License-Identifier: GPL-3.0-or-later
// The Weather tab on its own, without the window: the lines of the reading, the forecast, the
// warnings, the air and the past days it is handed, and what it tells of what the user does.
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/warnings_panel.h"
#include "views/weather_tab.h"

using namespace nimbrel;
using namespace std::chrono;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_weather;

namespace {

// Noon UTC on a fixed day, handed in wherever a time is needed, so that the texts compared do not
// depend on the clock of the machine.
const TimePoint NOON = TimePoint(sys_days(year(2027) / January / 4)) + 12h;

// Warnings made here differ only in id, event and severity; the texts are shared. Each ends at
// 18:00 UTC, given with an offset of minus eight hours.
OfficialWarning warning(std::string id, std::string event, Severity severity) {
    OfficialWarning w;
    w.id = std::move(id);
    w.event = std::move(event);
    w.severity = severity;
    w.area = "Coast";
    w.headline = "Until tonight";
    w.description = "Strong winds.";
    w.ends = OfficialTime{NOON + 6h, -8h};
    return w;
}

// Works on a tab that was never shown: isVisibleTo asks whether the widget would be seen if the
// root were, and a hidden parent in between counts as hidden.
bool shown(const QWidget& root, const char* name) {
    return child<QWidget>(&root, name)->isVisibleTo(&root);
}

}  // namespace

// Each slot makes a fresh tab, hands it values through its show_ methods and reads the widgets
// back by object name. Texts checked before the first such call are what a new tab starts with.
class WeatherTabTest : public QObject {
    Q_OBJECT

  private slots:
    void theReadingsLines() {
        WeatherTab tab("Harbour", 53.5, 9.99);
        QCOMPARE(label_text(&tab, "w_loc"), QString("Harbour  (53.5000, 9.9900)"));
        QCOMPARE(label_text(&tab, "w_temp"), QString("Temp: --"));
        // The second units are worked out from these: 14.1 * 9 / 5 + 32 = 57.38, shown as 57.4,
        // and 20.0 / 1.609 = 12.43, shown as 12.4.
        WeatherSnapshot reading = sample_weather(14.1, 20.0, 270.0);
        reading.fetched_at_utc = NOON;
        tab.show_weather(reading);
        QCOMPARE(label_text(&tab, "w_temp"), QString("Temp: 14.1\u00b0C  |  57.4\u00b0F"));
        QCOMPARE(label_text(&tab, "w_wind"),
                 QString("Wind: 20.0 km/h  |  12.4 mph  |  Dir: 270\u00b0"));
        QCOMPARE(label_text(&tab, "w_fetched"), QString("Fetched: 2027-01-04 12:00:00 UTC"));
        QVERIFY(!child<QPlainTextEdit>(&tab, "weather_raw")->toPlainText().contains("waiting"));
        // Without a speed the whole line reads "--", the direction included, although only the
        // speed was cleared.
        reading.windspeed_kmh.reset();
        tab.show_weather(reading);
        QCOMPARE(label_text(&tab, "w_wind"), QString("Wind: --"));

        // What the archive last knew is marked on the reading's cards, and only there.
        QVERIFY(!shown(tab, "w_as_of"));
        // One call marks both the reading's card and the raw text's; the forecast has a mark of
        // its own that must stay hidden. A nullopt takes the mark away.
        tab.show_as_of(WeatherPart::Reading, NOON);
        QVERIFY(shown(tab, "w_as_of") && shown(tab, "weather_raw_as_of"));
        QVERIFY(!shown(tab, "fc_as_of"));
        tab.show_as_of(WeatherPart::Reading, std::nullopt);
        QVERIFY(!shown(tab, "w_as_of"));
    }

    void itsButtonsAndThePlaceChosen() {
        WeatherTab tab("Harbour", 53.5, 9.99);
        tab.show();
        const struct {
            const char* button;
            void (WeatherTab::*signal)();
        } buttons[] = {
            {"btn_refresh_weather", &WeatherTab::refresh_requested},
            {"btn_copy_weather_json", &WeatherTab::copy_requested},
            {"btn_dump_preview", &WeatherTab::dump_requested},
        };
        // The spy lives for one turn of the loop, so it counts only the signal paired with this
        // button.
        for (const auto& b : buttons) {
            QSignalSpy asked(&tab, b.signal);
            click(&tab, b.button);
            QCOMPARE(asked.count(), 1);
        }

        auto* places = child<QComboBox>(&tab, "weather_place_var");
        // With a single place there is nothing to choose, so the list stays hidden; the second
        // argument is the index of the place to show as current.
        tab.show_place_choices({"Harbour"}, 0);
        QVERIFY(!places->isVisibleTo(&tab));
        tab.show_place_choices({"Harbour", "Hill"}, 1);
        QVERIFY(places->isVisibleTo(&tab));
        QCOMPARE(places->currentText(), QString("Hill"));
        // Made after the list is filled, so the spy counts only what the key does. Up goes from
        // Hill at 1 to Harbour at 0, and the signal carries the new index.
        QSignalSpy chosen(&tab, &WeatherTab::place_chosen);
        places->setFocus();
        QTest::keyClick(places, Qt::Key_Up);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 0);
    }

    void theForecastsStatusKeepsTheLastGoodOne() {
        WeatherTab tab("Harbour", 53.5, 9.99);
        QCOMPARE(label_text(&tab, "fc_status"), QString("Forecast: waiting for the service"));
        Forecast forecast;
        forecast.fetched_at_utc = NOON;
        // An empty second argument means no failure; the third is the wind line's text, which
        // shows the line when it is not empty.
        tab.show_forecast(&forecast, "", "Wind ahead: 70 km/h gusts", NOON);
        QCOMPARE(label_text(&tab, "fc_status"), QString("Fetched: 2027-01-04 12:00:00 UTC"));
        QVERIFY(shown(tab, "fc_wind_ahead"));
        // The same forecast comes with an error an hour later. The status must quote the time the
        // forecast was fetched, 12:00, and not the 13:00 handed in here.
        tab.show_forecast(&forecast, "HTTP 503", "", NOON + 1h);
        QCOMPARE(label_text(&tab, "fc_status"),
                 QString("Forecast unavailable: HTTP 503. Showing the forecast fetched "
                         "2027-01-04 12:00:00 UTC"));
        QVERIFY(!shown(tab, "fc_wind_ahead"));
    }

    // The most severe first as handed in; the one chosen stays chosen while it is in force.
    void theWarningsInForce() {
        WeatherTab tab("Harbour", 53.5, 9.99);
        WarningsPanel* panel = tab.warnings_panel();
        auto* list = child<QListWidget>(panel, "warn_list");
        // With an empty list selected() gives nullptr, so callers must check it, and the copy
        // button is hidden.
        panel->show_warnings("Warnings: none in force", false, {});
        QCOMPARE(label_text(panel, "warn_status"), QString("Warnings: none in force"));
        QCOMPARE(list->count(), 0);
        QVERIFY(panel->selected() == nullptr);
        QVERIFY(!shown(*panel, "btn_copy_warning"));

        const std::vector<OfficialWarning> two = {warning("a", "Gale Warning", Severity::Severe),
                                                  warning("b", "Fog Advisory", Severity::Minor)};
        // Goes through the tab this time, which must fill the same panel. The first warning is
        // selected without a click.
        tab.show_warnings("Warnings: 2 in force", true, two);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("Gale Warning"));
        QCOMPARE(panel->selected()->id, std::string("a"));
        list->setCurrentRow(1);
        QVERIFY(label_text(panel, "warn_meta").startsWith("Fog Advisory\nMinor\nCoast"));
        QCOMPARE(child<QPlainTextEdit>(panel, "warn_text")->toPlainText(),
                 QString("Until tonight\n\nStrong winds."));

        // The new warning at the head moves "b" from row 1 to row 2. A selection kept by row
        // number would now be on "a", so it has to follow the warning itself.
        tab.show_warnings("Warnings: 3 in force", true,
                          {warning("c", "Flood Watch", Severity::Extreme), two[0], two[1]});
        QCOMPARE(panel->selected()->id, std::string("b"));
        QSignalSpy copy(panel, &WarningsPanel::copy_requested);
        QSignalSpy open(panel, &WarningsPanel::open_requested);
        tab.show();
        click(panel, "btn_copy_warning");
        click(panel, "btn_open_warning");
        QCOMPARE(copy.count(), 1);
        QCOMPARE(open.count(), 1);
    }

    void theAirAndItsFailures() {
        WeatherTab tab("Harbour", 53.5, 9.99);
        QCOMPARE(label_text(&tab, "air_status"), QString("Air: waiting for the service"));
        AirQuality air;
        air.fetched_at_utc = NOON;
        air.us_aqi = 42;
        air.uv_index = 9;
        // Takes its arguments as show_forecast does: the data, an error, a text for the warning
        // line and a time.
        tab.show_air(&air, "", "UV 9 (Very High) now: cover up", NOON);
        QCOMPARE(label_text(&tab, "air_index"), QString("AQI 42 (Good)"));
        QVERIFY(label_text(&tab, "air_uv").startsWith("UV 9 (Very High) now"));
        QVERIFY(shown(tab, "air_warning"));
        // A failure changes the status but leaves the last values standing; the empty warning text
        // hides that line.
        tab.show_air(&air, "timed out", "", NOON);
        QCOMPARE(label_text(&tab, "air_status"),
                 QString("Air quality unavailable: timed out. Showing the reading fetched "
                         "2027-01-04 12:00:00 UTC"));
        QCOMPARE(label_text(&tab, "air_index"), QString("AQI 42 (Good)"));
        QVERIFY(!shown(tab, "air_warning"));
    }

    void thePastDaysFromTheArchive() {
        WeatherTab tab("Harbour", 53.5, 9.99);
        QCOMPARE(label_text(&tab, "past_status"),
                 QString("From the archive: no readings kept yet"));
        PastDays past{NOON - days(7), NOON, {}, {}, {}};
        // Oldest first, five minutes apart: the first is 5 * 1199 = 5995 minutes before noon, just
        // under 100 hours and so within the seven days, and the last is at noon itself. Over a
        // thousand readings also bring out the comma in "1,200".
        for (int i = 0; i < 1200; ++i)
            past.readings.push_back({NOON - minutes(5 * (1199 - i)), 4.0, 10.0});
        tab.show_past_days(past, "2.0 \u00b0C warmer than yesterday");
        QCOMPARE(label_text(&tab, "past_status"), QString("From the archive: 1,200 readings"));
        QCOMPARE(label_text(&tab, "past_yesterday"), QString("2.0 \u00b0C warmer than yesterday"));
        QVERIFY(shown(tab, "past_yesterday"));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a .cpp and not in a
// header.
QTEST_MAIN(WeatherTabTest)
#include "weather_tab_test.moc"
