#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "feeds/http_client.h"
#include "feeds/quake_client.h"
#include "foundation/json.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "widgets/world_map.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;

namespace {

// In the real week feed: 1,513 events, the strongest at index 499, the table's last row.
constexpr std::size_t STRONGEST = 499;

std::vector<QuakeEvent> week_feed() {
    return quakes_from_feed(parse_json(testing::fixture("usgs_all_week.geojson")));
}

void wheel(QWidget* widget, QPointF pos, int delta) {
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

QPoint pixel_of(const WorldMap* map, const QuakeEvent& e) {
    return map->to_pixel({e.lat, e.lon}).toPoint();
}

// Whether any pixel within `reach` of `at` is mostly the accent's cyan (the rings' colour).
bool cyan_near(const QImage& image, QPointF at, int reach) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QColor c = image.pixelColor(at.toPoint() + QPoint(dx, dy));
            if (c.blue() > 70 && c.green() > 70 && c.red() < c.blue() / 2) return true;
        }
    return false;
}

}  // namespace

class MapViewTest : public QObject {
    Q_OBJECT

    // A shown window, the week feed applied and the Map tab in front.
    WorldMap* open(AppHarness& h) {
        NimbrelApp* app = h.start();
        app->show();
        app->nb->setCurrentWidget(app->tab_map);
        if (!QTest::qWaitForWindowExposed(app) || !h.settle() || !h.deliver({week_feed()}))
            return nullptr;
        return child<WorldMap>(app, "world_map");
    }

  private slots:
    void initTestCase() { http_global_init(); }

    void tabSitsAfterEarthquakes() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QCOMPARE(app->nb->indexOf(app->tab_map), app->nb->indexOf(app->tab_quakes) + 1);
        QCOMPARE(app->nb->tabText(app->nb->indexOf(app->tab_map)), QString("Map"));
        auto* map = child<WorldMap>(app, "world_map");
        QCOMPARE(map->accessibleName(), QString("World Map"));
        QCOMPARE(map->accessibleDescription(), QString("0 earthquakes drawn."));
        QCOMPARE(label_text(app, "map_details"), QString("Selection: none"));
        QCOMPARE(child<QLabel>(app, "map_details")->textFormat(), Qt::PlainText);
    }

    void everyEventIsDrawnAndDescribed() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        QCOMPARE(map->events().size(), std::size_t{1513});  // not only the table's 500
        QCOMPARE(map->accessibleDescription(),
                 QString("1513 earthquakes drawn. Strongest: M7.6, 100km SSE of Kirakira, Solomon "
                         "Islands."));
        // The whole world at 2:1, as large as the tab allows, in the middle.
        const QRectF area = map->map_rect();
        QCOMPARE(area.width(), 2 * area.height());
        QVERIFY(area.width() == map->width() || area.height() == map->height());
        // The watched place sits in the middle column.
        QCOMPARE(map->to_pixel(map->location()).x(), area.center().x());
    }

    void clickingAnEventSelectsItInTheTableToo() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        NimbrelApp* app = h.app();
        const QuakeEvent strongest = map->events()[STRONGEST];
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, pixel_of(map, strongest));
        QCOMPARE(map->selected(), std::optional<std::size_t>(STRONGEST));
        const QString described =
            "Selection: M7.6 | Depth 29.3 km | 100km SSE of Kirakira, Solomon Islands | "
            "(-11.315, 162.211) | http://earthquake.usgs.gov/earthquakes/eventpage/usc000phx5";
        QCOMPARE(label_text(app, "map_details"), described + " | 9526 km from SF Bay (Default)");
        auto* tree = child<QTableView>(app, "quake_tree");
        const QModelIndexList rows = tree->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().row(), int(STRONGEST));
        QCOMPARE(label_text(app, "quake_details"), described);

        // An event beyond the table's rows is the map's alone: the table lets its row go.
        std::size_t beyond = 500;
        while (map->event_at(pixel_of(map, map->events()[beyond])) != beyond) ++beyond;
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier,
                          pixel_of(map, map->events()[beyond]));
        QCOMPARE(map->selected(), std::optional<std::size_t>(beyond));
        QVERIFY(tree->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(label_text(app, "quake_details"), QString("Selection: none"));
        QVERIFY(label_text(app, "map_details").startsWith("Selection: M"));

        // The sea clears the map's selection: the middle of the South Pacific holds no event.
        const QPointF sea = map->to_pixel({-55, -120});
        QVERIFY(!map->event_at(sea));
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, sea.toPoint());
        QCOMPARE(map->selected(), std::nullopt);
        QCOMPARE(label_text(app, "map_details"), QString("Selection: none"));
    }

    void aRowChosenInTheTableIsHighlightedOnTheMap() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        NimbrelApp* app = h.app();
        app->nb->setCurrentWidget(app->tab_quakes);
        auto* tree = child<QTableView>(app, "quake_tree");
        const QModelIndex row = tree->model()->index(7, 0);
        tree->scrollTo(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualRect(row).center());
        QCOMPARE(map->selected(), std::optional<std::size_t>(7));
        QVERIFY(
            label_text(app, "map_details").startsWith(label_text(app, "quake_details") + " | "));
        QVERIFY(label_text(app, "map_details").endsWith(" km from SF Bay (Default)"));

        // A new result drops the selection everywhere.
        QVERIFY(h.deliver({week_feed()}));
        QCOMPARE(map->selected(), std::nullopt);
        QCOMPARE(label_text(app, "map_details"), QString("Selection: none"));
    }

    void tooltipNamesTheEventAndItsDistance() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        const QPoint at = pixel_of(map, map->events()[STRONGEST]);
        QHelpEvent help(QEvent::ToolTip, at, map->mapToGlobal(at));
        QApplication::sendEvent(map, &help);
        QCOMPARE(QToolTip::text(),
                 QString("2014-04-12 20:14:39 UTC\nM7.6 | Depth 29.3 km\n100km SSE of Kirakira, "
                         "Solomon Islands\n9526 km from SF Bay (Default)"));
        const QPoint sea = map->to_pixel({-55, -120}).toPoint();
        QHelpEvent nothing(QEvent::ToolTip, sea, map->mapToGlobal(sea));
        QApplication::sendEvent(map, &nothing);
        QTRY_VERIFY(QToolTip::text().isEmpty());
    }

    void zoomPanAndReset() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        const QuakeEvent target = map->events()[STRONGEST];
        const QPointF before = map->to_pixel({target.lat, target.lon});

        // At the whole world a drag has nowhere to go.
        const QPoint middle = map->map_rect().center().toPoint();
        QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, middle);
        QTest::mouseMove(map, middle + QPoint(80, 40));
        QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, middle + QPoint(80, 40));
        QCOMPARE(map->to_pixel({target.lat, target.lon}), before);

        // The wheel zooms around the pointer: the event under it stays put.
        wheel(map, before, 360);
        QVERIFY(map->zoom() > 1.9);
        QVERIFY((map->to_pixel({target.lat, target.lon}) - before).manhattanLength() < 1.0);
        const double zoom = map->zoom();

        // Dragging moves the world with the pointer.
        const QPoint from = before.toPoint() + QPoint(-100, 0);
        QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(map, from + QPoint(-30, -20));
        QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, from + QPoint(-30, -20));
        const QPointF moved = map->to_pixel({target.lat, target.lon}) - before;
        QVERIFY(std::abs(moved.x() + 30) < 1 && std::abs(moved.y() + 20) < 1);

        // A new result keeps the view.
        QVERIFY(h.deliver({week_feed()}));
        QCOMPARE(map->zoom(), zoom);

        click(h.app(), "btn_map_reset");
        QCOMPARE(map->zoom(), 1.0);
        QCOMPARE(map->to_pixel({target.lat, target.lon}), before);
        wheel(map, before, 240);
        QVERIFY(map->zoom() > 1.0);
        QTest::mouseDClick(map, Qt::LeftButton, Qt::NoModifier, middle);
        QCOMPARE(map->zoom(), 1.0);
        // Zooming out stops at the whole world.
        wheel(map, before, -1200);
        QCOMPARE(map->zoom(), 1.0);
    }

    void followsTheWatchedPlaceAndDrawsItsRings() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        NimbrelApp* app = h.app();
        app->nb->setCurrentWidget(app->tab_settings);
        child<QLineEdit>(app, "loc_label_var")->setText("Tokyo");
        child<QLineEdit>(app, "lat_var")->setText("35.68");
        child<QLineEdit>(app, "lon_var")->setText("139.69");
        click(app, "btn_apply_location");
        QCOMPARE(map->location().lon, 139.69);
        app->nb->setCurrentWidget(app->tab_map);
        QCOMPARE(map->to_pixel({35.68, 139.69}).x(), map->map_rect().center().x());
        // 180 degrees away from the centre is the map's left edge.
        QCOMPARE(map->to_pixel({0, -40.31}).x(), map->map_rect().left());

        // Zoomed in on the place, the 1,000 km ring passes due north and due south of it at
        // that distance, and nothing is drawn in the accent colour a fifth farther out.
        const QPointF here = map->to_pixel(map->location());
        wheel(map, here, 720);
        const QImage image = map->grab().toImage();
        const double ratio = map->devicePixelRatioF();
        for (double bearing : {0.0, 180.0}) {
            const QPointF ring = map->to_pixel(destination(map->location(), bearing, 1000));
            const QPointF outside = map->to_pixel(destination(map->location(), bearing, 1200));
            QVERIFY(cyan_near(image, ring * ratio, 2));
            QVERIFY(!cyan_near(image, outside * ratio, 2));
        }
    }

    // Renders the Map tab with the real week feed into the build folder, for the README.
    void pictureOfTheMap() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        NimbrelApp* app = h.app();
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier,
                          pixel_of(map, map->events()[STRONGEST]));
        QCoreApplication::sendPostedEvents();
        const QImage image = app->grab().toImage();
        QCOMPARE(image.size(), QSize(1220, 760) * app->devicePixelRatio());
        // The land is drawn: the middle of Africa is not the sea's colour.
        const double ratio = app->devicePixelRatio();
        const QPoint africa = map->mapTo(app, map->to_pixel({5, 20}).toPoint()) * ratio;
        const QPoint pacific = map->mapTo(app, map->to_pixel({-40, -140}).toPoint()) * ratio;
        QVERIFY(image.pixelColor(africa) != image.pixelColor(pacific));
        const QDir dir(QString(NIMBREL_PICTURES_DIR));
        QVERIFY(dir.mkpath("."));
        const QString scale = ratio == 1 ? QString() : QString("@%1x").arg(ratio);
        QVERIFY(image.save(dir.filePath(QString("map%1.png").arg(scale))));
    }
};

QTEST_MAIN(MapViewTest)
#include "map_view_test.moc"
