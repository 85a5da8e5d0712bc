// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "feeds/http_client.h"
#include "feeds/quake_client.h"
#include "foundation/json/json.h"
#include "foundation/settings/settings.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "widgets/theme.h"
#include "widgets/world_map.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;
using nimbrel::testing::shown_of;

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

// Where the whole world puts a place, written out from the projection: the largest 2:1
// rectangle in the middle of the widget, the watched longitude in its middle column, 360 degrees
// across and 180 down.
QPointF expected_pixel(const QWidget* map, double lat, double lon, double centre_lon) {
    const double w = std::min<double>(map->width(), 2.0 * map->height());
    const double left = (map->width() - w) / 2.0;
    const double top = (map->height() - w / 2.0) / 2.0;
    double east = std::fmod(lon - centre_lon + 540.0, 360.0) - 180.0;
    if (east < -180.0) east += 360.0;
    return {left + (east + 180.0) / 360.0 * w, top + (90.0 - lat) / 180.0 * w / 2.0};
}

QPointF expected_pixel(const WorldMap* map, const QuakeEvent& e) {
    return expected_pixel(map, e.lat, e.lon, map->location().lon);
}

// The circle's radius as the README gives it: 2 + 0.6 m + 0.12 m^2 pixels.
double expected_radius(double m) {
    return 2.0 + 0.6 * m + 0.12 * m * m;
}

// A colour drawn at 130 of 255 over the sea's colour.
QColor over_sea(const char* colour) {
    const QColor c(colour), sea(C_BG);
    auto mix = [](int a, int b) { return (a * 130 + b * 125) / 255; };
    return QColor(mix(c.red(), sea.red()), mix(c.green(), sea.green()), mix(c.blue(), sea.blue()));
}

bool close_to(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor pixel_at(const QImage& image, QPointF at, double ratio) {
    return image.pixelColor((at * ratio).toPoint());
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
    WorldMap* open(AppHarness& h, std::vector<QuakeEvent> events = week_feed()) {
        NimbrelApp* app = h.start();
        app->show();
        app->nb()->setCurrentWidget(app->tab_map());
        if (!QTest::qWaitForWindowExposed(app) || !h.settle() || !h.deliver({std::move(events)}))
            return nullptr;
        return child<WorldMap>(app, "world_map");
    }

  private slots:
    void initTestCase() { http_global_init(); }

    // Many events are drawn in steps between frames: once they are done the map shows them,
    // and a set after them replaces them.
    void manyEventsAreDrawnInSteps() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        const double ratio = map->devicePixelRatio();
        const QPoint pacific = (map->to_pixel({-40, -140}) * ratio).toPoint();
        const auto colour = [&] { return map->grab().toImage().pixelColor(pacific); };
        const QColor sea = colour();
        QuakeEvent there = sample_quake(4.0, "South Pacific");
        there.lat = -40;
        there.lon = -140;
        std::vector<QuakeEvent> many = week_feed();
        many.insert(many.end(), 4000, there);
        QVERIFY(h.deliver({many}));
        QTRY_VERIFY(colour() != sea);
        QVERIFY(h.deliver({week_feed()}));
        QTRY_COMPARE(colour(), sea);
    }

    void tabSitsAfterEarthquakes() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QCOMPARE(app->nb()->indexOf(app->tab_map()), app->nb()->indexOf(app->tab_quakes()) + 1);
        QCOMPARE(app->nb()->tabText(app->nb()->indexOf(app->tab_map())), QString("Map"));
        auto* map = child<WorldMap>(app, "world_map");
        QCOMPARE(map->accessibleName(), QString("World Map"));
        QCOMPARE(map->accessibleDescription(), QString("0 earthquakes drawn."));
        map->set_events(shown_of(
            std::make_shared<const std::vector<QuakeEvent>>(1, sample_quake(3.2, "Alone")), {0}));
        // Out of sight the events wait, their description with them, until the map is shown.
        app->show();
        app->nb()->setCurrentWidget(app->tab_map());
        QTRY_COMPARE(map->accessibleDescription(),
                     QString("1 earthquake drawn. Strongest: M3.2, Alone."));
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

    // Known events in the open sea, one of each depth class, each drawn where the projection puts
    // it and in its depth's colour; the sea between them stays the sea.
    void eachEventIsDrawnWhereItLies() {
        const struct {
            double lat, lon;
            std::optional<double> depth;
            const char* colour;
        } known[] = {{10, -135, 10.0, C_ACCENT_2},
                     {-45, -105, 150.0, C_ACCENT},
                     {-50, -15, 450.0, C_GOOD},
                     {-40, 160, std::nullopt, C_MUTED}};
        std::vector<QuakeEvent> events;
        for (const auto& k : known) {
            QuakeEvent e = sample_quake(4.5, "At sea", k.depth);
            e.lat = k.lat;
            e.lon = k.lon;
            events.push_back(e);
        }
        events.front().time_utc += std::chrono::hours(1);  // the newest, ringed
        AppHarness h;
        WorldMap* map = open(h, events);
        QVERIFY(map);
        QCOMPARE(map->accessibleDescription(),
                 QString("4 earthquakes drawn. Strongest: M4.5, At sea."));
        const QImage image = map->grab().toImage();
        const double ratio = map->devicePixelRatioF();
        for (const auto& k : known) {
            const QPointF at = expected_pixel(map, k.lat, k.lon, DEFAULT_LON);
            QVERIFY2(
                close_to(pixel_at(image, at, ratio), over_sea(k.colour)),
                qPrintable(pixel_at(image, at, ratio).name() + " at " + QString::number(k.lat)));
            // Beyond its circle (radius 7.1 at M4.5), the sea.
            const QPointF beside = at + QPointF(expected_radius(4.5) + 12, 0);
            QVERIFY2(close_to(pixel_at(image, beside, ratio), QColor(C_BG), 4),
                     qPrintable(pixel_at(image, beside, ratio).name() + " beside " +
                                QString::number(k.lat)));
        }
    }

    void clickingAnEventSelectsItInTheTableToo() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        NimbrelApp* app = h.app();
        const QuakeEvent strongest = map->events()[STRONGEST];
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier,
                          expected_pixel(map, strongest).toPoint());
        QCOMPARE(map->selected(), std::optional<std::size_t>(STRONGEST));
        const QString described =
            "Selection: M7.6 | Depth 29.3 km | 100km SSE of Kirakira, Solomon Islands | "
            "(-11.315, 162.211) | http://earthquake.usgs.gov/earthquakes/eventpage/usc000phx5 | "
            "PAGER: green | Tsunami flag";
        QCOMPARE(label_text(app, "map_details"),
                 described +
                     " | 9526 km from SF Bay (Default) | expected at SF Bay (Default): I "
                     "(not felt) | ShakeMap VIII");
        // The table, out of sight meanwhile, shows the same selection once brought forward.
        app->nb()->setCurrentWidget(app->tab_quakes());
        auto* tree = child<QTableView>(app, "quake_tree");
        const QModelIndexList rows = tree->selectionModel()->selectedRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().row(), int(STRONGEST));
        QCOMPARE(label_text(app, "quake_details"),
                 described + " | expected at SF Bay (Default): I (not felt) | ShakeMap VIII");
        app->nb()->setCurrentWidget(app->tab_map());

        // An event beyond the table's rows is the map's alone: the table lets its row go. The
        // first one with no other event within 20 pixels, so that nothing else can be hit.
        const ShownEvents& events = map->events();
        auto alone = [&](std::size_t i) {
            for (std::size_t j = 0; j < events.size(); ++j) {
                const QPointF apart =
                    expected_pixel(map, events[j]) - expected_pixel(map, events[i]);
                if (j != i && QPointF::dotProduct(apart, apart) < 400) return false;
            }
            return true;
        };
        std::size_t beyond = 500;
        while (!alone(beyond)) ++beyond;
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier,
                          expected_pixel(map, events[beyond]).toPoint());
        QCOMPARE(map->selected(), std::optional<std::size_t>(beyond));
        QVERIFY(tree->selectionModel()->selectedRows().isEmpty());
        QCOMPARE(label_text(app, "quake_details"), QString("Selection: none"));
        QVERIFY(label_text(app, "map_details").startsWith("Selection: M"));

        // The sea clears the map's selection: the middle of the South Pacific holds no event.
        const QPointF sea = expected_pixel(map, -55, -120, DEFAULT_LON);
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, sea.toPoint());
        QCOMPARE(map->selected(), std::nullopt);
        QCOMPARE(label_text(app, "map_details"), QString("Selection: none"));
    }

    void aRowChosenInTheTableIsHighlightedOnTheMap() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        NimbrelApp* app = h.app();
        app->nb()->setCurrentWidget(app->tab_quakes());
        auto* tree = child<QTableView>(app, "quake_tree");
        const QModelIndex row = tree->model()->index(7, 0);
        tree->scrollTo(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualRect(row).center());
        QCOMPARE(map->selected(), std::optional<std::size_t>(7));
        // The same event: the table's line, the distance, then the same shaking expected.
        const QString table_line = label_text(app, "quake_details");
        const qsizetype shaking = table_line.lastIndexOf(" | expected at ");
        QVERIFY(shaking > 0);
        QVERIFY(label_text(app, "map_details").startsWith(table_line.left(shaking) + " | "));
        QVERIFY(label_text(app, "map_details")
                    .endsWith(" km from SF Bay (Default)" + table_line.mid(shaking)));

        // A new result drops the selection everywhere.
        QVERIFY(h.deliver({week_feed()}));
        QVERIFY(tree->selectionModel()->selectedRows().isEmpty());
        app->nb()->setCurrentWidget(app->tab_map());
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
        QCOMPARE(
            QToolTip::text(),
            QString("2014-04-12 20:14:39 UTC\nM7.6 | Depth 29.3 km\n100km SSE of Kirakira, "
                    "Solomon Islands\n9526 km from SF Bay (Default)\nPAGER: green | Tsunami flag\n"
                    "Expected at SF Bay (Default): I (not felt)\nShakeMap VIII"));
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
        app->nb()->setCurrentWidget(app->tab_settings());
        child<QLineEdit>(app, "loc_label_var")->setText("Tokyo");
        child<QLineEdit>(app, "lat_var")->setText("35.68");
        child<QLineEdit>(app, "lon_var")->setText("139.69");
        click(app, "btn_apply_location");
        QCOMPARE(map->location().lon, 139.69);
        app->nb()->setCurrentWidget(app->tab_map());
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

    // Zoomed in on the meridian opposite the watched place, the world wraps: two events a few
    // kilometres apart across it sit side by side, and each can be clicked.
    void panningWrapsAcrossTheSeam() {
        const double seam = DEFAULT_LON + 180.0;  // 57.58 degrees east
        QuakeEvent west = sample_quake(4.0, "West of the seam");
        west.lat = 30;
        west.lon = seam - 0.05;
        QuakeEvent east = sample_quake(4.0, "East of the seam");
        east.lat = 30;
        east.lon = seam + 0.05;
        AppHarness h;
        WorldMap* map = open(h, {west, east});
        QVERIFY(map);
        NimbrelApp* app = h.app();
        const QRectF area = map->map_rect();
        // At the whole world they sit at the two edges.
        QVERIFY(expected_pixel(map, east).x() - area.left() < 2);
        QVERIFY(area.right() - expected_pixel(map, west).x() < 2);

        // Zoomed in at the right edge, then dragged left past the seam.
        wheel(map, QPointF(area.right() - 1, expected_pixel(map, west).y()), 3600);
        QCOMPARE(map->zoom(), WorldMap::MAX_ZOOM);
        const QPoint from = area.center().toPoint();
        QTest::mousePress(map, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(map, from - QPoint(200, 0));
        QTest::mouseRelease(map, Qt::LeftButton, Qt::NoModifier, from - QPoint(200, 0));
        const QPointF w = map->to_pixel({west.lat, west.lon});
        const QPointF e = map->to_pixel({east.lat, east.lon});
        QVERIFY(area.contains(w) && area.contains(e));
        // 0.1 degree apart at this zoom, the east one to the right.
        const double expected_gap = 0.1 * area.width() / 360.0 * map->zoom();
        QVERIFY(std::abs(e.x() - w.x() - expected_gap) < 1.0);
        QVERIFY(e.x() - w.x() > 10);
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, e.toPoint());
        QVERIFY(label_text(app, "map_details").contains("East of the seam"));
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, w.toPoint());
        QVERIFY(label_text(app, "map_details").contains("West of the seam"));
    }

    void aPlaceAtAPoleHasRingsAllAround() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        map->set_location({90, 0}, "North Pole");
        const QImage image = map->grab().toImage();
        const double ratio = map->devicePixelRatioF();
        // The 1,000 km ring is the circle of latitude 81.0 N: seen across the whole width. Its
        // dashes leave gaps, so each tenth of the width is looked at along a run of pixels.
        const double y = expected_pixel(map, 90 - 1000 / 111.19492664455873, 0, 0).y();
        const QRectF area = map->map_rect();
        for (int tenth = 0; tenth < 10; ++tenth) {
            bool seen = false;
            for (double x = area.left() + area.width() * tenth / 10 + 2;
                 x < area.left() + area.width() * (tenth + 1) / 10 - 2 && !seen; x += 3)
                seen = cyan_near(image, QPointF(x, y) * ratio, 1);
            QVERIFY2(seen, qPrintable(QString("tenth %1").arg(tenth)));
        }
    }

    void theKeyboardZoomsPansAndSteps() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        NimbrelApp* app = h.app();
        map->setFocus();
        QTRY_VERIFY(map->hasFocus());
        const double ratio = map->devicePixelRatioF();
        // The focus is shown: a frame in the accent around the world.
        const QPointF corner =
            map->map_rect().topLeft() + QPointF(1.5, map->map_rect().height() * 0.15);
        QVERIFY(cyan_near(map->grab().toImage(), corner * ratio, 1));

        const QuakeEvent target = map->events()[STRONGEST];
        const QPointF before = expected_pixel(map, target);
        QTest::keyClick(map, Qt::Key_Plus);
        QCOMPARE(map->zoom(), 1.5);
        QTest::keyClick(map, Qt::Key_Plus);
        QCOMPARE(map->zoom(), 2.25);
        // Around the middle: the place stays in the middle column.
        QVERIFY(std::abs(map->to_pixel(map->location()).x() - map->map_rect().center().x()) < 1);
        // An arrow moves the view an eighth of what is in view: the world moves the other way.
        const QPointF at = map->to_pixel({target.lat, target.lon});
        QTest::keyClick(map, Qt::Key_Right);
        const double eighth = map->map_rect().width() / 8;
        QVERIFY(std::abs(map->to_pixel({target.lat, target.lon}).x() - (at.x() - eighth)) < 1);
        QTest::keyClick(map, Qt::Key_Up);
        QVERIFY(std::abs(map->to_pixel({target.lat, target.lon}).y() - (at.y() + eighth)) < 1);
        QTest::keyClick(map, Qt::Key_Minus);
        QCOMPARE(map->zoom(), 1.5);
        QTest::keyClick(map, Qt::Key_0);
        QCOMPARE(map->zoom(), 1.0);
        QVERIFY((map->to_pixel({target.lat, target.lon}) - before).manhattanLength() < 0.01);
        QTest::keyClick(map, Qt::Key_Plus);
        QTest::keyClick(map, Qt::Key_Home);
        QCOMPARE(map->zoom(), 1.0);

        // Page Up starts at the newest and goes back in time; Page Down forward. The details
        // line follows, as for a click.
        std::vector<std::size_t> by_time(map->events().size());
        for (std::size_t i = 0; i < by_time.size(); ++i) by_time[i] = i;
        std::stable_sort(by_time.begin(), by_time.end(), [&](std::size_t a, std::size_t b) {
            return map->events()[a].time_utc < map->events()[b].time_utc;
        });
        QTest::keyClick(map, Qt::Key_PageUp);
        QCOMPARE(map->selected(), std::optional(by_time.back()));
        QTest::keyClick(map, Qt::Key_PageUp);
        QTest::keyClick(map, Qt::Key_PageUp);
        QCOMPARE(map->selected(), std::optional(by_time[by_time.size() - 3]));
        QVERIFY(label_text(app, "map_details")
                    .contains(
                        QString::fromStdString(map->events()[by_time[by_time.size() - 3]].place)));
        QTest::keyClick(map, Qt::Key_PageDown);
        QCOMPARE(map->selected(), std::optional(by_time[by_time.size() - 2]));
        QTest::keyClick(map, Qt::Key_Escape);
        QCOMPARE(map->selected(), std::nullopt);
        QCOMPARE(label_text(app, "map_details"), QString("Selection: none"));

        // Tab takes the focus on, out of the map; the frame goes.
        QTest::keyClick(map, Qt::Key_Tab);
        QTRY_VERIFY(!map->hasFocus());
        QVERIFY(!cyan_near(map->grab().toImage(), corner * ratio, 1));
    }

    // Renders the Map tab with the real week feed into the build folder, for the README.
    void pictureOfTheMap() {
        AppHarness h;
        WorldMap* map = open(h);
        QVERIFY(map);
        NimbrelApp* app = h.app();
        const QPointF strongest = expected_pixel(map, map->events()[STRONGEST]);
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, strongest.toPoint());
        QCoreApplication::sendPostedEvents();
        const QImage image = app->grab().toImage();
        // The selection's marks stand out right of the strongest event (M7.6), in the accent.
        const double reach = expected_radius(7.6) + 10;
        QVERIFY(cyan_near(image,
                          QPointF(map->mapTo(app, (strongest + QPointF(reach, 0)).toPoint())) *
                              app->devicePixelRatio(),
                          2));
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
