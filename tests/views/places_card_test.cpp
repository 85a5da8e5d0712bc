// SPDX-License-Identifier: GPL-3.0-or-later
// The Overview's Places card on its own: a row per line it is given, the alert marked, and a
// row clicked or chosen with Return names its place.
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "support/widget_lookup.h"
#include "views/places_card.h"

using namespace nimbrel;
using nimbrel::testing::child;

namespace {

// The tests count on this order: row 0 is the watched place with nothing to report, row 1 has a
// warning and an alert. Members left out keep their defaults, which is why the cells for shaking,
// and for the first place's warnings, read "--".
std::vector<PlaceLine> two_places() {
    PlaceLine watched = {.label = "Harbour",
                         .temperature = "7.2 \u00b0C",
                         .wind = "5 km/h",
                         .weather = "Partly cloudy",
                         .watched = true,
                         .alert = ""};
    PlaceLine other = {.label = "Hill",
                       .temperature = "3.0 \u00b0C",
                       .wind = "40 km/h",
                       .weather = "Fog",
                       .warnings = "Gale Warning",
                       .alert = "Wind 40.0 km/h"};
    return {watched, other};
}

}  // namespace

// Each slot builds its own card, so nothing carries over between them. Cells are read by column
// number: 0 label, 1 temperature, 2 wind, 3 weather, 4 warnings, 5 shaking, 6 the alert's mark.
class PlacesCardTest : public QObject {
    Q_OBJECT

  private slots:
    // Narrower than its columns, the card scrolls, its scroll bar below the last row; no
    // column is squeezed below its texts, and each cell tells its whole text on hover.
    void aNarrowCardScrollsVisibly() {
        PlacesCard card;
        std::vector<PlaceLine> lines = two_places();
        lines[1].warnings = "3, Severe Thunderstorm Warning";
        lines[1].shaking = "not covered";
        card.show_places(lines);
        card.resize(320, 400);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto* table = child<QTableView>(&card, "places_table");
        // The scroll bar appears only once the layout has run, so this polls instead of checking
        // once.
        QTRY_VERIFY(table->horizontalScrollBar()->isVisible());
        // Where the last row ends, in the table's coordinates: the header and two rows, with row
        // 0's height standing for both.
        const int rows_end = table->horizontalHeader()->height() + 2 * table->rowHeight(0);
        const QScrollBar* bar = table->horizontalScrollBar();
        QTRY_VERIFY(bar->mapTo(table, QPoint(0, 0)).y() >= rows_end);
        QVERIFY(bar->mapTo(table, QPoint(0, bar->height())).y() <= table->height());
        const QFontMetrics metrics(table->font());
        // Measured in the table's own font and without cell margins, so the text's width is the
        // least a column may have.
        for (int column = 3; column <= 5; ++column) {
            const QString text = table->model()->index(1, column).data().toString();
            QVERIFY2(table->columnWidth(column) >= metrics.horizontalAdvance(text),
                     qPrintable(text));
        }
        QCOMPARE(table->model()->index(1, 4).data(Qt::ToolTipRole).toString(),
                 QString("3, Severe Thunderstorm Warning"));
    }

    void aRowPerPlace() {
        PlacesCard card;
        card.show_places(two_places());
        // This pointer is used again after later show_places calls, so the card has to update its
        // one model and not put another in its place.
        const QAbstractItemModel* model = child<QTableView>(&card, "places_table")->model();
        QCOMPARE(card.row_count(), 2);
        const QString cells[2][7] = {
            {"Harbour", "7.2 \u00b0C", "5 km/h", "Partly cloudy", "--", "--", ""},
            {"Hill", "3.0 \u00b0C", "40 km/h", "Fog", "Gale Warning", "--", "Alert"},
        };
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 7; ++column)
                QCOMPARE(model->index(row, column).data().toString(), cells[row][column]);
        QCOMPARE(model->index(0, 0).data(Qt::ToolTipRole).toString(), QString("The watched place"));
        QCOMPARE(model->index(1, 6).data(Qt::ToolTipRole).toString(), QString("Wind 40.0 km/h"));
        // The mark is a colour as well as a word. Without an alert the role gives an invalid
        // QVariant, and the view falls back to its usual text colour.
        QVERIFY(model->index(1, 6).data(Qt::ForegroundRole).isValid());
        QVERIFY(!model->index(0, 6).data(Qt::ForegroundRole).isValid());

        // The alert ends: its mark goes; a place dropped takes its row along.
        std::vector<PlaceLine> lines = two_places();
        lines[1].alert.clear();
        card.show_places(lines);
        QCOMPARE(model->index(1, 6).data().toString(), QString());
        QVERIFY(!model->index(1, 6).data(Qt::ForegroundRole).isValid());
        lines.pop_back();
        card.show_places(lines);
        QCOMPARE(card.row_count(), 1);
    }

    void aRowChosenNamesItsPlace() {
        PlacesCard card;
        card.show_places(two_places());
        card.resize(700, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QSignalSpy chosen(&card, &PlacesCard::place_chosen);
        auto* table = child<QTableView>(&card, "places_table");
        // visualRect answers in the viewport's coordinates, so the click must go to the viewport
        // and not to the table around it.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(1, 0)).center());
        QCOMPARE(chosen.count(), 1);
        // takeFirst also empties the spy, so the count of 1 further down belongs to the Return key
        // alone.
        QCOMPARE(chosen.takeFirst().at(0).toInt(), 1);
        // Moving the current row must not choose it: a signal from here would make the count below
        // 2.
        table->setCurrentIndex(table->model()->index(0, 0));
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.takeFirst().at(0).toInt(), 0);
    }

    void itsNoteShowsOnlyWhileSomeReadingIsOld() {
        PlacesCard card;
        auto* note = child<QLabel>(&card, "places_as_of");
        // isVisibleTo asks whether the note would show if the card did, so the card need not be
        // shown.
        QVERIFY(!note->isVisibleTo(&card));
        card.show_as_of("as of 2027-01-04 09:00 UTC");
        QVERIFY(note->isVisibleTo(&card));
        QCOMPARE(note->text(), QString("as of 2027-01-04 09:00 UTC"));
        card.show_as_of({});
        QVERIFY(!note->isVisibleTo(&card));
    }
};

QTEST_MAIN(PlacesCardTest)
#include "places_card_test.moc"
