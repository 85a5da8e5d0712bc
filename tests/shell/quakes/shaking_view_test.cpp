// SPDX-License-Identifier: GPL-3.0-or-later
// The shaking expected at the watched place in the real window: the Overview's line, the details
// lines of the table and the map, and both anew for another place.
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QtTest>

#include "feeds/http_client.h"
#include "support/app_harness.h"
#include "support/recording_notifier.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;

namespace {

// An event 41 km from the default place, 12.5 km deep, known by its own page.
QuakeEvent by_the_bay(double mag, const std::string& place) {
    QuakeEvent e = sample_quake(mag, place);
    e.url = "https://quakes.test/" + place;
    return e;
}

}  // namespace

class ShakingViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    void theShakingAtAtThePlaceAndAtAnother() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // Before any result the line says nothing.
        QVERIFY(!child<QWidget>(app, "ov_shaking")->isVisibleTo(app));

        // 41 km from the default place, 12.5 km deep: M5.0 gives 3.96 there (IV), M4.0 2.53
        // (III); an M6.5 across the Pacific is not felt at all.
        QuakeEvent far = sample_quake(6.5, "Far away");
        far.lat = -20;
        far.lon = 170;
        QVERIFY(h.deliver({std::vector<QuakeEvent>{far, sample_quake(4.0, "Small"),
                                                   sample_quake(5.0, "Larger")}}));
        QCOMPARE(
            label_text(app, "ov_shaking"),
            QString("Strongest shaking at SF Bay (Default): IV (light), M5.0 Larger, 41 km away"));
        app->nb()->setCurrentWidget(app->tab_quakes());
        auto* table = child<QTableView>(app, "quake_tree");
        table->selectRow(1);
        QVERIFY(label_text(app, "quake_details")
                    .endsWith("| Small | (38.123, -122.568) | https://quakes.test/event | expected "
                              "at SF Bay (Default): III (weak)"));
        app->nb()->setCurrentWidget(app->tab_map());
        QVERIFY(
            label_text(app, "map_details").endsWith(" | expected at SF Bay (Default): III (weak)"));
        app->nb()->setCurrentWidget(app->tab_quakes());

        // Ordered by the shaking here, and only what is felt here.
        auto* sort = child<QComboBox>(app, "quake_sort");
        sort->setCurrentText("Shaking here");
        emit sort->activated(sort->currentIndex());  // as a choice in the list does
        // The place is the table's fourth column.
        const auto place_at = [table](int row) {
            return table->model()->index(row, 3).data().toString();
        };
        QCOMPARE(place_at(0), QString("Larger"));
        QCOMPARE(place_at(2), QString("Far away"));
        child<QCheckBox>(app, "quake_filter_felt")->click();
        QCOMPARE(table->model()->rowCount(), 2);
        child<QCheckBox>(app, "quake_filter_felt")->click();
        QCOMPARE(table->model()->rowCount(), 3);
        // In the feed's order, which another place does not change, an event chosen.
        sort->setCurrentText("Newest first");
        emit sort->activated(sort->currentIndex());
        table->selectRow(1);

        // Another place: nothing there is felt, and the chosen event says so too.
        testing::type_into(app, "loc_label_var", "Berlin");
        testing::type_into(app, "lat_var", "52.52");
        testing::type_into(app, "lon_var", "13.405");
        testing::click(app, "btn_apply_location");
        QCOMPARE(label_text(app, "ov_shaking"), QString("Nothing in the feed is felt at Berlin"));
        QVERIFY(label_text(app, "quake_details").endsWith(" | expected at Berlin: I (not felt)"));
        // The specified lines are as they were.
        QVERIFY(
            label_text(app, "ov_quakes").startsWith("Earthquakes: 3 events (latest: M6.5 @ Far"));
    }

    // A result carrying the survey its worker made is read by that survey when it was made for
    // the watched place, and surveyed anew when it was made for another (a place applied while
    // the fetch was under way).
    void aSurveyMadeOnTheWorkerHoldsForItsPlaceOnly() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const std::vector<QuakeEvent> events{sample_quake(4.0, "Small"),
                                             sample_quake(5.0, "Larger")};
        // Not what the events give (the larger one is IV): the line shows which survey was read.
        const QuakeSurvey told{0, {ShakingAt{0, 2.4, 41.0}}};
        const Settings& s = app->core().settings().values();
        ResultMessage here{events};
        here.survey = PlaceSurvey{{s.lat, s.lon}, told};
        QVERIFY(h.deliver(std::move(here)));
        QCOMPARE(
            label_text(app, "ov_shaking"),
            QString("Strongest shaking at SF Bay (Default): II (weak), M4.0 Small, 41 km away"));

        ResultMessage elsewhere{events};
        elsewhere.survey = PlaceSurvey{{52.52, 13.405}, told};
        QVERIFY(h.deliver(std::move(elsewhere)));
        QCOMPARE(
            label_text(app, "ov_shaking"),
            QString("Strongest shaking at SF Bay (Default): IV (light), M5.0 Larger, 41 km away"));
    }

    // The shaking alert: one notification per event at the level (IV unless changed), none below
    // it, none again after a restart; another level or place starts afresh. The Overview shows
    // it on a line of its own and the ALERTS line stays as it was.
    void theShakingAlertTellsEachEventOnce() {
        AppHarness h;
        auto told = std::make_shared<testing::ToldList>();
        testing::record_notifications(h.env, told);
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const auto shaking_told = [&told] { return testing::count_of(*told, AlertKind::Shaking); };

        // III only: nothing.
        QVERIFY(h.deliver({std::vector<QuakeEvent>{by_the_bay(4.0, "Small")}}));
        QCOMPARE(shaking_told(), 0);
        QVERIFY(!child<QWidget>(app, "ov_shaking_alert")->isVisibleTo(app));

        // M4.9 at 41 km: IV (3.82), below the magnitude threshold.
        const std::vector<QuakeEvent> felt = {by_the_bay(4.9, "Felt"), by_the_bay(4.0, "Small")};
        QVERIFY(h.deliver({felt}));
        QCOMPARE(shaking_told(), 1);
        const DesktopNotification& n = told->back();
        QCOMPARE(n.summary, QString("Shaking Alert: IV (light) expected at SF Bay (Default)"));
        QVERIFY(n.body.startsWith("M4.9 Felt\n2024-05-01 12:34:56 UTC, depth 12.5 km"));
        QVERIFY(n.body.endsWith(", 41 km from SF Bay (Default)"));
        QVERIFY(!n.critical);
        QCOMPARE(label_text(app, "ov_shaking_alert"),
                 QString("Shaking Alert: IV (light) expected at SF Bay (Default) from M4.9 Felt, "
                         "41 km away"));
        QCOMPARE(label_text(app, "ov_alert"), QString("ALERTS: None"));
        QVERIFY(h.deliver({felt}));
        QCOMPARE(shaking_told(), 1);
        QVERIFY(h.config_text().find("shaking_alert_level") == std::string::npos);

        // Another run on the same data folder tells nothing again.
        app->close();
        QTRY_VERIFY(h.app() == nullptr);
        app = h.start();
        QVERIFY(h.settle());
        QVERIFY(h.deliver({felt}));
        QCOMPARE(shaking_told(), 1);

        // A higher level, with the sound on: nothing reaches VI until an M6.5 does (6.07),
        // which asks to stay on screen and for the warning sound.
        child<QCheckBox>(app, "sound_var")->click();
        auto* level = child<QComboBox>(app, "shake_level_var");
        QCOMPARE(level->currentText(), QString("IV (light)"));
        level->setCurrentText("VI (strong)");
        QVERIFY(h.config_text().find("\"shaking_alert_level\": 6") != std::string::npos);
        QVERIFY(!child<QWidget>(app, "ov_shaking_alert")->isVisibleTo(app));
        QCOMPARE(shaking_told(), 1);
        std::vector<QuakeEvent> strong = felt;
        strong.insert(strong.begin(), by_the_bay(6.5, "Strong"));
        QVERIFY(h.deliver({strong}));
        QCOMPARE(shaking_told(), 2);
        QCOMPARE(told->back().kind, AlertKind::Shaking);
        QVERIFY(told->back().critical && told->back().sound);

        // Another place near by: the same events are news there.
        testing::type_into(app, "loc_label_var", "Point Reyes");
        testing::type_into(app, "lat_var", "38.05");
        testing::type_into(app, "lon_var", "-122.8");
        QVERIFY(child<QWidget>(app, "ov_shaking_alert")->isVisibleTo(app));
        testing::click(app, "btn_apply_location");
        QCOMPARE(label_text(app, "shake_level_caption"),
                 QString("Alert when the shaking expected at Point Reyes reaches"));
        // What was weighed for the place before is not told of the new one.
        QVERIFY(!child<QWidget>(app, "ov_shaking_alert")->isVisibleTo(app));
        QVERIFY(h.deliver({strong}));
        QCOMPARE(shaking_told(), 3);
        QVERIFY(told->back().summary.endsWith(" expected at Point Reyes"));

        // Off: nothing is told and the line goes.
        level->setCurrentText("Off");
        QVERIFY(h.deliver({strong}));
        QCOMPARE(shaking_told(), 3);
        QVERIFY(!child<QWidget>(app, "ov_shaking_alert")->isVisibleTo(app));
    }

    // Miles chosen: the Overview's lines and the map's details line tell the distance in them.
    void distancesInTheUnitChosen() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        QVERIFY(h.deliver({std::vector<QuakeEvent>{by_the_bay(4.9, "Felt")}}));
        app->nb()->setCurrentWidget(app->tab_quakes());
        child<QTableView>(app, "quake_tree")->selectRow(0);
        app->nb()->setCurrentWidget(app->tab_map());
        QVERIFY(label_text(app, "map_details").contains(" | 41 km from SF Bay (Default) | "));
        auto* distance = child<QComboBox>(app, "unit_distance_var");
        distance->setCurrentIndex(distance->findText("miles"));
        QCOMPARE(
            label_text(app, "ov_shaking"),
            QString("Strongest shaking at SF Bay (Default): IV (light), M4.9 Felt, 25 mi away"));
        QVERIFY(label_text(app, "ov_shaking_alert").endsWith("from M4.9 Felt, 25 mi away"));
        QVERIFY(label_text(app, "map_details").contains(" | 25 mi from SF Bay (Default) | "));
        // The depth stays in km, as the table's column gives it.
        QVERIFY(label_text(app, "quake_details").contains("| Depth 12.5 km |"));
    }
};

QTEST_MAIN(ShakingViewTest)
#include "shaking_view_test.moc"
