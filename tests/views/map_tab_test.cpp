// SPDX-License-Identifier: GPL-3.0-or-later
// The Map tab on its own, without the window: the selection's line under the map follows the
// event chosen, the place and the unit, and the map tells what the user picks.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/map_tab.h"
#include "widgets/world_map.h"

using namespace nimbrel;
using nimbrel::testing::child;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;
using nimbrel::testing::shown_of;

namespace {

// Feeds a MapTab two made-up quakes on the equator, then checks the label texts after direct calls
// and the signals after mouse input. West is index 0 at 40° W and East is index 1 at 1° E, so an
// index passed either way tells which event was meant. East lies one degree from both watched
// places used, which keeps its distance easy to work out by hand. The mouse test shows the tab
// first, because its clicks are aimed at pixels computed from coordinates.
ShownEvents two_at_sea() {
    QuakeEvent west = sample_quake(4.5, "West", 10.0);
    west.lat = 0;
    west.lon = -40;
    QuakeEvent east = sample_quake(3.0, "East", 10.0);
    east.lat = 0;
    east.lon = 1;
    return shown_of(std::make_shared<const std::vector<QuakeEvent>>(std::vector{west, east}),
                    {0, 1});
}

}  // namespace

class MapTabTest : public QObject {
    Q_OBJECT

  private slots:
    void theSelectionsLineFollowsThePlaceAndTheUnit() {
        MapTab tab;
        tab.show_location({0, 0}, "Here");
        tab.show_events(two_at_sea());
        QCOMPARE(label_text(&tab, "map_details"), QString("Selection: none"));
        tab.select_event(1);
        QVERIFY(
            label_text(&tab, "map_details").startsWith("Selection: M3.0 | Depth 10.0 km | East"));
        // One degree along the equator is about 6371 km × π / 180 = 111.2 km, shown as 111.
        QVERIFY(label_text(&tab, "map_details").contains(" | 111 km from Here"));
        tab.show_distance_unit(DistanceUnit::Miles);
        QVERIFY(label_text(&tab, "map_details").contains(" | 69 mi from Here"));
        tab.show_location({0, 2}, "There");
        // From 2° E, East is again one degree away, so only the name changes; the unit chosen
        // earlier has to survive the move.
        QVERIFY(label_text(&tab, "map_details").contains(" | 69 mi from There"));
        // A new result: the rows are other events, so none stays chosen.
        tab.show_events(two_at_sea());
        QCOMPARE(label_text(&tab, "map_details"), QString("Selection: none"));

        auto* note = child<QLabel>(&tab, "map_as_of");
        tab.show_note("From the archive");
        // The tab is never shown in this test, so isVisible() would be false either way;
        // isVisibleTo() asks only whether the note is hidden within the tab.
        QVERIFY(note->isVisibleTo(&tab));
        tab.show_note({});
        QVERIFY(!note->isVisibleTo(&tab));
    }

    void tellsWhatTheUserPicks() {
        MapTab tab;
        tab.resize(900, 600);
        tab.show_location({0, 0}, "Here");
        tab.show_events(two_at_sea());
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        auto* map = child<WorldMap>(&tab, "world_map");
        QSignalSpy chosen(&tab, &MapTab::event_chosen);
        QSignalSpy opened(&tab, &MapTab::event_opened);
        QSignalSpy cleared(&tab, &MapTab::selection_cleared);
        // Taken after the window is exposed, when the map has its laid-out size; a pixel computed
        // earlier could miss the marker.
        const QPoint west = map->to_pixel({0, -40}).toPoint();
        QTest::mouseClick(map, Qt::LeftButton, {}, west);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).value<std::size_t>(), std::size_t{0});
        QTest::mouseDClick(map, Qt::LeftButton, {}, west);
        QCOMPARE(opened.count(), 1);
        // 50° S, 100° E is far from both events. The count of one covers the whole test, so
        // neither pick before it may have signalled a clear.
        QTest::mouseClick(map, Qt::LeftButton, {}, map->to_pixel({-50, 100}).toPoint());
        QCOMPARE(cleared.count(), 1);
    }
};

QTEST_MAIN(MapTabTest)
#include "map_tab_test.moc"
