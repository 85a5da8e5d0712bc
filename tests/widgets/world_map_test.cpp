// SPDX-License-Identifier: GPL-3.0-or-later
// The world map on its own, without the window: where it draws what it is given, what a click
// tells, and its cached pictures (a new set of many events drawn in steps while the frames show
// the set before).
#include <QApplication>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "foundation/quakes/shaking.h"
#include "support/sample_records.h"
#include "widgets/theme.h"
#include "widgets/world_map.h"

using namespace nimbrel;
using nimbrel::testing::sample_quake;
using nimbrel::testing::shown_of;

namespace {

// Events at sea, at the given places, all shown in feed order.
ShownEvents at_sea(const std::vector<GeoPoint>& places, double mag = 4.5) {
    auto events = std::make_shared<std::vector<QuakeEvent>>();
    ShownEvents::Indices shown;
    for (const GeoPoint& p : places) {
        QuakeEvent e = sample_quake(mag, "At sea");
        e.lat = p.lat;
        e.lon = p.lon;
        shown.push_back(events->size());
        events->push_back(e);
    }
    return shown_of(std::move(events), std::move(shown));
}

// Whether the map shows more than the sea at a point (a circle drawn there).
bool drawn_at(const QImage& image, QPoint at, double ratio) {
    const QColor c = image.pixelColor((QPointF(at) * ratio).toPoint());
    const QColor sea(C_BG);
    return std::abs(c.red() - sea.red()) + std::abs(c.green() - sea.green()) +
               std::abs(c.blue() - sea.blue()) >
           40;
}

}  // namespace

class WorldMapTest : public QObject {
    Q_OBJECT

  private slots:
    void drawsAndChoosesWhatItIsGiven() {
        WorldMap map;
        map.resize(720, 360);
        map.set_location({0, 0}, "Here");
        map.set_events(at_sea({{-40, -120}, {10, -140}}));
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        // The whole world at 2:1, the place's longitude in the middle.
        QCOMPARE(map.to_pixel({0, 0}), QPointF(360, 180));
        QCOMPARE(map.to_pixel({-45, -90}).toPoint(), QPoint(180, 270));
        QCOMPARE(map.accessibleDescription(),
                 QString("2 earthquakes drawn. Strongest: M4.5, At sea."));
        const double ratio = map.devicePixelRatioF();
        const QImage image = map.grab().toImage();
        QVERIFY(drawn_at(image, map.to_pixel({-40, -120}).toPoint(), ratio));
        QVERIFY(!drawn_at(image, map.to_pixel({-55, 100}).toPoint(), ratio));

        QSignalSpy clicked(&map, &WorldMap::event_clicked);
        QSignalSpy background(&map, &WorldMap::background_clicked);
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.to_pixel({10, -140}).toPoint());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).value<std::size_t>(), std::size_t{1});
        QCOMPARE(map.selected(), std::optional<std::size_t>(1));
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.to_pixel({-55, 100}).toPoint());
        QCOMPARE(background.size(), 1);
        QCOMPARE(map.selected(), std::nullopt);
    }

    // An official warning's area (here at sea) is drawn under the events, in its colour, and
    // named on hover.
    void drawsWarningAreasAndNamesThem() {
        WorldMap map;
        map.resize(720, 360);
        map.set_location({0, 0}, "Here");
        map.set_events(at_sea({{0, -130}}));
        const std::vector<GeoPoint> square = {
            {-10, -140}, {-10, -120}, {10, -120}, {10, -140}, {-10, -140}};
        map.set_warning_areas({{{square}, QColor(C_BAD), "Flood Warning"}});
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const double ratio = map.devicePixelRatioF();
        QImage image = map.grab().toImage();
        QVERIFY(drawn_at(image, map.to_pixel({-8, -138}).toPoint(), ratio));
        QCOMPARE(map.warning_at(map.to_pixel({-8, -138})), QString("Flood Warning"));
        QCOMPARE(map.warning_at(map.to_pixel({-8, 22})), QString());
        // The event on top keeps its own colour.
        const QPoint event = map.to_pixel({0, -130}).toPoint();
        QVERIFY(image.pixelColor((QPointF(event) * ratio).toPoint()) !=
                image.pixelColor((QPointF(map.to_pixel({-8, -138})) * ratio).toPoint()));
        map.set_warning_areas({});
        image = map.grab().toImage();
        QVERIFY(!drawn_at(image, map.to_pixel({-8, -138}).toPoint(), ratio));
        QCOMPARE(map.warning_at(map.to_pixel({-8, -138})), QString());
    }

    // The selected event's rings of expected shaking, each where the equation puts it: III, the
    // outermost, found in the picture on its circle and absent before the event is chosen.
    void drawsTheShakingRingsOfTheSelectedEvent() {
        QuakeEvent e = sample_quake(8.5, "At sea", 10.0);
        e.lat = 0;
        e.lon = -130;
        const auto rings = shaking_rings(e);
        QVERIFY(rings.size() >= 3);
        QCOMPARE(rings.back().level, LOWEST_SHAKING_RING);
        for (const auto& ring : rings)
            QVERIFY(std::abs(expected_intensity(8.5, std::hypot(ring.km, 10.0)) - ring.level) <
                    1e-6);

        WorldMap map;
        map.resize(720, 360);
        map.set_location({0, 0}, "Here");
        map.set_events(at_sea({{e.lat, e.lon}}, 8.5));
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const double ratio = map.devicePixelRatioF();
        // A quarter of the way round the outermost ring, east of the event.
        const GeoPoint on_ring = small_circle({e.lat, e.lon}, rings.back().km)[45];
        const QPoint at = map.to_pixel(on_ring).toPoint();
        QVERIFY(!drawn_at(map.grab().toImage(), at, ratio));
        map.set_selected(0);
        QVERIFY(drawn_at(map.grab().toImage(), at, ratio));
    }

    // The watched place's mark tells the shaking expected there: from the selected event, else
    // the strongest of the feed.
    void thePlaceMarkTellsTheShakingExpectedThere() {
        WorldMap map;
        map.resize(720, 360);
        map.set_location({0, 0}, "Here");
        ShownEvents events = at_sea({{-8, -10}, {40, 150}}, 7.0);
        map.set_events(events);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const auto tip_at = [&map](QPointF where) {
            const QPoint at = where.toPoint();
            QHelpEvent help(QEvent::ToolTip, at, map.mapToGlobal(at));
            QApplication::sendEvent(&map, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        const QPointF label = map.to_pixel({0, 0}) + QPointF(16, 0);
        QCOMPARE(tip_at(label),
                 QString::fromStdString("Here\n" +
                                        strongest_shaking_line(*events.result(), {0, 0}, "Here")));
        QVERIFY(tip_at(label).contains("Strongest shaking at Here: "));
        map.set_selected(1);
        const double far = *intensity_at(events[1], {0, 0});
        QCOMPARE(
            tip_at(map.to_pixel({0, 0})),
            QString::fromStdString("Here\nExpected here from M7.0 At sea: " + intensity_text(far)));
        QToolTip::hideText();
    }

    // Places close together: no label covers another, a mark or the selection's cross-hairs;
    // one that finds no room is not drawn, and its mark names it on hover.
    void labelsNeverCoverOneAnother() {
        WorldMap map;
        map.resize(720, 360);
        map.set_location({37.77, -122.42}, "SF Bay (Default)");
        std::vector<WorldMap::MapPlace> others;
        // Los Angeles just south; eight more in a row, each 9 degrees from the next: their marks
        // stand apart, their labels cannot.
        others.push_back({{34.05, -118.24}, "Los Angeles"});
        for (int i = 0; i < 8; ++i)
            others.push_back({{-10.0, -60.0 + 9.0 * i}, QString("Place number %1").arg(i + 2)});
        map.set_other_places(others);
        map.set_events(at_sea({{37.5, -122.0}}, 6.0));
        map.set_selected(0);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const std::vector<WorldMap::PlacedLabel> labels = map.placed_labels();
        QCOMPARE(labels.size(), std::size_t{10});
        const QPointF cross = map.to_pixel({37.5, -122.0});
        // A label without room, whose mark lies clear of the others and of the event.
        std::size_t hidden = labels.size();
        const auto clear = [&](std::size_t i) {
            if (QLineF(labels[i].mark, cross).length() < 24) return false;
            for (std::size_t j = 0; j < labels.size(); ++j)
                if (j != i && QLineF(labels[i].mark, labels[j].mark).length() < 16) return false;
            return true;
        };
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (!labels[i].plate) {
                if (clear(i)) hidden = i;
                continue;
            }
            const QRectF plate = *labels[i].plate;
            QVERIFY2(!plate.contains(cross), qPrintable(labels[i].label));
            for (std::size_t j = 0; j < labels.size(); ++j) {
                QVERIFY2(!plate.intersects(QRectF(labels[j].mark - QPointF(5, 5), QSizeF(10, 10))),
                         qPrintable(labels[i].label + " over " + labels[j].label));
                if (j != i && labels[j].plate)
                    QVERIFY2(!plate.intersects(*labels[j].plate),
                             qPrintable(labels[i].label + " over " + labels[j].label));
            }
        }
        QVERIFY2(hidden < labels.size(), "nine places this close leave some label without room");
        const QPoint mark = labels[hidden].mark.toPoint();
        QHelpEvent help(QEvent::ToolTip, mark, map.mapToGlobal(mark));
        QApplication::sendEvent(&map, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), labels[hidden].label);
        QToolTip::hideText();
    }

    // A place's name that looks like markup is shown as typed, not read as rich text.
    void aNameLikeMarkupIsShownAsTyped() {
        WorldMap map;
        map.resize(720, 360);
        map.set_location({0, 0}, "<b>Home</b> & <i>away");
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        const QPoint at = map.to_pixel({0, 0}).toPoint();
        QHelpEvent help(QEvent::ToolTip, at, map.mapToGlobal(at));
        QApplication::sendEvent(&map, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(QToolTip::text().contains("&lt;b&gt;Home&lt;/b&gt; &amp; &lt;i&gt;away"),
                 qPrintable(QToolTip::text()));
        QToolTip::hideText();
    }

    // Many new events over a world already drawn: the frames show the events before until the
    // new ones are drawn whole, a part per pass of the event loop. A new size draws at once.
    void manyNewEventsAreDrawnInSteps() {
        WorldMap map;
        map.resize(720, 360);
        map.set_location({0, 0}, "Here");
        map.set_events(at_sea({{-40, -120}}));
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        map.grab();
        QVERIFY(!map.drawing_in_steps());

        std::vector<GeoPoint> swarm(2500, GeoPoint{10, -140});
        map.set_events(at_sea(swarm));
        QVERIFY(map.drawing_in_steps());
        const double ratio = map.devicePixelRatioF();
        const QPoint old_place = map.to_pixel({-40, -120}).toPoint();
        const QPoint new_place = map.to_pixel({10, -140}).toPoint();
        QImage meanwhile = map.grab().toImage();
        QVERIFY(drawn_at(meanwhile, old_place, ratio));
        QVERIFY(!drawn_at(meanwhile, new_place, ratio));
        QTRY_VERIFY(!map.drawing_in_steps());
        const QImage after = map.grab().toImage();
        QVERIFY(drawn_at(after, new_place, ratio));
        QVERIFY(!drawn_at(after, old_place, ratio));

        map.set_events(at_sea({{-40, -120}}));  // few: drawn whole at the next frame
        QVERIFY(!map.drawing_in_steps());
        QVERIFY(drawn_at(map.grab().toImage(), old_place, ratio));
        map.set_events(at_sea(swarm));
        QVERIFY(map.drawing_in_steps());
        map.resize(800, 400);  // a new size draws everything at once
        QVERIFY(!map.drawing_in_steps());
        QVERIFY(drawn_at(map.grab().toImage(), map.to_pixel({10, -140}).toPoint(), ratio));
    }
};

QTEST_MAIN(WorldMapTest)
#include "world_map_test.moc"
