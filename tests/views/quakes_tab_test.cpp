// SPDX-License-Identifier: GPL-3.0-or-later
// The Earthquakes tab on its own, without the window: what it shows of the events it is given
// and what it tells of what the user does.
#include <QComboBox>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "shell/quakes/arranged_quakes.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/quakes_tab.h"

using namespace nimbrel;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;

namespace {

// The region a widget is asked to paint, gathered over its paint events.
struct PaintedRegion : QObject {
    explicit PaintedRegion(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion region;
};

}  // namespace

class QuakesTabTest : public QObject {
    Q_OBJECT

    // The table is given what an arrangement shows, as the window gives it.
    static void show(QuakesTab& tab, const ArrangedQuakes& quakes) {
        tab.show_events(quakes.shown_events(), quakes.all().size());
    }

    static ArrangedQuakes three_events() {
        ArrangedQuakes quakes;
        // Row order matters to the tests: "Strong" is row 1 and "Unmeasured", which has no
        // magnitude, is row 2. The 33.0 is the depth that the details line shows later.
        quakes.set_events({sample_quake(2.5, "Small"), sample_quake(6.1, "Strong", 33.0),
                           sample_quake(std::nullopt, "Unmeasured")});
        return quakes;
    }

  private slots:
    void showsTheEventsItIsGiven() {
        QuakesTab tab("5.0", DEFAULT_QUAKE_FEED);
        ArrangedQuakes quakes = three_events();
        show(tab, quakes);
        auto* table = child<QTableView>(&tab, "quake_tree");
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(table->model()->index(1, 3).data().toString(), QString("Strong"));
        QCOMPARE(label_text(&tab, "quake_showing"), QString("Showing 3 of 3"));
        quakes.set_filter({std::string(), 5.0});
        show(tab, quakes);
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(label_text(&tab, "quake_showing"), QString("Showing 1 of 3"));

        tab.show_selection(&quakes.all()[1]);
        QVERIFY(label_text(&tab, "quake_details").startsWith("Selection: M6.1 | Depth 33.0 km"));
        tab.show_selection(nullptr);
        QCOMPARE(label_text(&tab, "quake_details"), QString("Selection: none"));
        tab.show_fetched("2026-12-17 10:00:00 UTC");
        QCOMPARE(label_text(&tab, "q_fetched"), QString("Fetched: 2026-12-17 10:00:00 UTC"));
    }

    // A result tells the table only of the rows that read otherwise, so that the same first rows
    // again repaint nothing; the rows read as the new result has them.
    void aResultChangesOnlyTheRowsThatReadOtherwise() {
        QuakesTab tab("5.0", DEFAULT_QUAKE_FEED);
        std::vector<QuakeEvent> events = three_events().all();
        ArrangedQuakes quakes;
        quakes.set_events(events);
        show(tab, quakes);
        QAbstractItemModel* model = child<QTableView>(&tab, "quake_tree")->model();
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        const auto changed_rows = [&changed] {
            const QList<QVariant> last = changed.takeLast();
            return std::pair{last.at(0).toModelIndex().row(), last.at(1).toModelIndex().row()};
        };

        quakes.set_events(events);  // the same events, a new result
        show(tab, quakes);
        QCOMPARE(changed.size(), 0);

        events[1].mag = 6.3;  // revised
        quakes.set_events(events);
        show(tab, quakes);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed_rows(), (std::pair{1, 1}));
        QCOMPARE(model->index(1, 1).data().toString(), QString("6.3"));

        events.insert(events.begin(), sample_quake(4.0, "Newer"));  // every row moves down
        quakes.set_events(events);
        show(tab, quakes);
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed_rows(), (std::pair{0, 2}));
        QCOMPARE(model->index(0, 3).data().toString(), QString("Newer"));
        QCOMPARE(model->index(3, 3).data().toString(), QString("Unmeasured"));
    }

    // Newer events at the head move every row down: the rows' pixels move with them and only
    // the rows that came in are painted. What the screen holds then is what a repaint of the
    // whole table draws, with no highlight left behind on the row below the one selected.
    void newerEventsMoveTheRowsPixelsAndPaintOnlyTheNewRows() {
        QuakesTab tab("5.0", DEFAULT_QUAKE_FEED);
        tab.resize(900, 600);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        std::vector<QuakeEvent> events;
        for (int i = 0; i < 60; ++i)
            events.push_back(sample_quake(2.0 + 0.1 * i, "Place " + std::to_string(i)));
        ArrangedQuakes quakes;
        quakes.set_events(events);
        show(tab, quakes);
        auto* table = child<QTableView>(&tab, "quake_tree");
        QWidget* port = table->viewport();
        table->selectRow(2);
        QCoreApplication::processEvents();
        PaintedRegion painted(port);
        const auto screen_pixels = [&] {
            const QPoint at = port->mapTo(&tab, QPoint(0, 0));
            return tab.screen()
                ->grabWindow(tab.winId(), at.x(), at.y(), port->width(), port->height())
                .toImage();
        };

        const int row = table->rowHeight(0);
        const auto rows = [&](int first, int count) {
            return QRegion(0, first * row, port->width(), count * row);
        };
        struct Case {
            const char* what;
            int newer;  // events at the head
            QRegion painted;
            const char* below;  // the place of the row below the new ones
        };
        // The first also paints the row the selected one's pixels moved to, which is no longer
        // selected.
        const Case cases[] = {{"one newer event", 1, rows(0, 1) + rows(3, 1), "Place 0"},
                              {"three newer events", 3, rows(0, 3), "one newer event 0"}};
        for (const Case& c : cases) {
            for (int i = 0; i < c.newer; ++i)
                events.insert(events.begin(),
                              sample_quake(7.0, std::string(c.what) + " " + std::to_string(i)));
            quakes.set_events(events);
            painted.region = {};
            show(tab, quakes);
            QTRY_VERIFY2(!painted.region.isEmpty(), c.what);
            QCoreApplication::processEvents();
            QCOMPARE(painted.region, c.painted);
            QCOMPARE(table->model()->index(c.newer, 3).data().toString(), QString(c.below));
            const QImage moved = screen_pixels();
            port->repaint();
            QVERIFY2(screen_pixels() == moved, c.what);
        }
        // Rows that read otherwise besides the move are not a move: the table is painted anew.
        events.insert(events.begin(), sample_quake(7.5, "Newest"));
        events[5].mag = 9.9;
        quakes.set_events(events);
        painted.region = {};
        show(tab, quakes);
        QTRY_VERIFY(!painted.region.isEmpty());
        QCOMPARE(painted.region.boundingRect(), port->rect());
    }

    void tellsWhatTheUserDoes() {
        QuakesTab tab("5.0", DEFAULT_QUAKE_FEED);
        tab.show();
        const ArrangedQuakes quakes = three_events();
        show(tab, quakes);
        QSignalSpy refresh(&tab, &QuakesTab::refresh_requested);
        QSignalSpy copy(&tab, &QuakesTab::copy_url_requested);
        QSignalSpy selection(&tab, &QuakesTab::selection_changed);
        QSignalSpy order(&tab, &QuakesTab::order_chosen);
        QSignalSpy filter(&tab, &QuakesTab::filter_changed);
        QSignalSpy feed(&tab, &QuakesTab::feed_chosen);
        click(&tab, "btn_refresh_quakes");
        click(&tab, "btn_copy_quake_url");
        QCOMPARE(refresh.size(), 1);
        QCOMPARE(copy.size(), 1);

        auto* table = child<QTableView>(&tab, "quake_tree");
        const QRect row = table->visualRect(table->model()->index(2, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(selection.size(), 1);
        QCOMPARE(tab.selected_row(), std::optional<int>(2));
        QVERIFY(tab.select_row(0));
        QCOMPARE(tab.selected_row(), std::optional<int>(0));
        QVERIFY(!tab.select_row(std::size_t{3}));  // no such row: none selected
        QCOMPARE(tab.selected_row(), std::nullopt);

        auto* sort = child<QComboBox>(&tab, "quake_sort");
        sort->setCurrentIndex(1);
        emit sort->activated(1);  // as a choice in the list does
        QCOMPARE(order.size(), 1);
        QCOMPARE(tab.order(), QuakeOrder::Strongest);
        testing::type_into(&tab, "quake_filter_place", "str");
        QVERIFY(filter.size() >= 1);
        QCOMPARE(tab.filter().place, std::string("str"));
        auto* period = child<QComboBox>(&tab, "quake_period");
        period->setCurrentIndex(2);
        emit period->activated(2);
        QCOMPARE(feed.size(), 1);
        QCOMPARE(tab.feed().period, QuakePeriod::Week);
    }

    // The threshold field: a step tells of itself; a value shown from elsewhere replaces the
    // field's text unless it holds that number already.
    // Tab leaves the table with its selection as it was; the arrow keys move the selection.
    void tabLeavesTheTableAndTheArrowsMoveInIt() {
        QuakesTab tab("5.0", DEFAULT_QUAKE_FEED);
        const ArrangedQuakes quakes = three_events();
        show(tab, quakes);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        auto* table = child<QTableView>(&tab, "quake_tree");
        QVERIFY(tab.select_row(0));
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(tab.selected_row(), std::optional<int>(1));
        QSignalSpy changed(&tab, &QuakesTab::selection_changed);
        QTest::keyClick(table, Qt::Key_Tab);
        QTRY_VERIFY(!table->hasFocus());
        QCOMPARE(tab.selected_row(), std::optional<int>(1));
        QCOMPARE(changed.count(), 0);
    }

    // The threshold field: a step tells of itself; a value shown from elsewhere replaces the
    // field's text unless it holds that number already.
    void theThresholdFieldSteppedAndShown() {
        QuakesTab tab("5.0", DEFAULT_QUAKE_FEED);
        QSignalSpy stepped(&tab, &QuakesTab::threshold_stepped);
        auto* field = child<StepField>(&tab, "mag_spin");
        field->stepBy(1);
        QCOMPARE(stepped.size(), 1);
        QCOMPARE(tab.threshold_text(), QString("5.1"));
        // "5.10" and 5.1 are the same number, so the typed text stays; 6.0 differs and is written
        // with one decimal.
        tab.set_threshold_text("5.10");
        tab.show_threshold(5.1);
        QCOMPARE(tab.threshold_text(), QString("5.10"));
        tab.show_threshold(6.0);
        QCOMPARE(tab.threshold_text(), QString("6.0"));
    }
};

QTEST_MAIN(QuakesTabTest)
#include "quakes_tab_test.moc"
