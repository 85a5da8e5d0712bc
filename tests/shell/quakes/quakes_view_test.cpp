// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <numeric>

#include "feeds/http_client.h"
#include "support/app_harness.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/quake_table_model.h"
#include "widgets/step_field.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::ExpectInformation;
using nimbrel::testing::label_text;
using nimbrel::testing::sample_quake;
using nimbrel::testing::shown_of;

namespace {

// Reads the text from the model, not from what is painted, so a row scrolled out of view, such as
// row 499, can be checked too.
QString cell(QTableView* tree, int row, int column) {
    return tree->model()->index(row, column).data().toString();
}

// Selects a row the way a user does: a click on it.
void click_row(QTableView* tree, int row) {
    const QModelIndex index = tree->model()->index(row, 0);
    // The click lands at viewport coordinates, and a row out of view has its rectangle outside the
    // viewport, so the row must be scrolled in before visualRect is asked.
    tree->scrollTo(index);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualRect(index).center());
}

// The arrow is found by asking the field's own style where it would put one, so no pixel position
// is fixed here. The field must already have its final size, as initFrom copies its present
// rectangle.
void click_up_arrow(StepField* field) {
    QStyleOptionSpinBox option;
    option.initFrom(field);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QRect up =
        field->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, field);
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, up.center());
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    // The counter must live in the widget's thread. Paints before this point are not counted, so a
    // test that wants only later ones lets the pending paints run first.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // False lets the event go on to the widget, which paints as it would without the counter.
        return false;
    }
    int count = 0;
};

// Counts the marker text over the whole preview. Earlier alerts stay in the number, so a test
// compares it before and after an action instead of expecting a fixed total.
int preview_alert_lines(const NimbrelApp* app) {
    return child<QPlainTextEdit>(app, "preview")->toPlainText().count("] ALERT: ");
}

}  // namespace

// Checks the earthquake page through a running app. A test that needs the window makes its own
// harness, opens the app, delivers a result, then acts by mouse or keyboard and compares widget
// texts with the state in the core. Since the harness is local to the test, no result, selection
// or setting passes from one to the next. The table model is also driven directly, without a
// window.
class QuakesViewTest : public QObject {
    Q_OBJECT

    // A shown window with the start-up fetches settled.
    NimbrelApp* open(AppHarness& h) {
        // Failure comes back as null because QVERIFY ends in a plain return and cannot stand in a
        // function with a result. Each caller therefore checks the pointer before using it.
        NimbrelApp* app = h.start();
        app->show();
        // The table's page has to be the current tab, as the tests click in it and measure its
        // columns.
        app->nb()->setCurrentIndex(2);
        if (!QTest::qWaitForWindowExposed(app) || !h.settle()) return nullptr;
        return app;
    }

  private slots:
    // Qt Test calls this once before the first test function, so the process-wide set-up is done
    // before any harness starts an app.
    void initTestCase() { http_global_init(); }

    void tableLayout() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        auto* tree = child<QTableView>(app, "quake_tree");
        QCOMPARE(tree->model()->columnCount(), 6);
        const QStringList headings = {"Time (UTC)", "Mag", "Depth (km)", "Place", "Lat", "Lon"};
        // The -1 marks the place column, which has no fixed width: the loop checks its heading and
        // skips its size.
        const int widths[] = {170, 60, 90, -1, 90, 90};
        for (int c = 0; c < 6; ++c) {
            QCOMPARE(tree->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
            if (widths[c] > 0) QCOMPARE(tree->horizontalHeader()->sectionSize(c), widths[c]);
        }
        QVERIFY(!tree->horizontalHeader()->sectionsClickable());
        QCOMPARE(tree->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(tree->accessibleName(), QString("Earthquake Events (Last 24h)"));
        // Screen readers meet a table of rows and columns, not a tree.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(tree);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Table);
        QVERIFY(accessible->tableInterface());
        QCOMPARE(accessible->tableInterface()->columnCount(), 6);
        QCOMPARE(label_text(app, "q_fetched"), QString("Fetched: --"));
        QCOMPARE(label_text(app, "quake_details"), QString("Selection: none"));
        QCOMPARE(child<StepField>(app, "mag_spin")->text(), QString("5.0"));

        // The place column takes the width the others leave, as the window grows.
        const int place = tree->horizontalHeader()->sectionSize(3);
        app->resize(app->width() + 200, app->height());
        // The header takes its new size when the layout runs, which may be after resize returns,
        // so the comparison is retried. All 200 added pixels must go to this one column.
        QTRY_COMPARE(tree->horizontalHeader()->sectionSize(3), place + 200);
        QCOMPARE(tree->horizontalHeader()->sectionSize(0), 170);
    }

    void modelPassesQtsChecks() {
        QuakeTableModel model;
        // The tester listens to the model's signals and checks its consistency at every change,
        // reporting a breach as a test failure. It is attached before the first set_events so that
        // the change from empty is checked as well.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        using Result = std::vector<QuakeEvent>;
        const auto two = std::make_shared<const Result>(
            Result{sample_quake(1.0), sample_quake(std::nullopt, "x", std::nullopt)});
        // The second argument lists event indexes in row order: with {1, 0}, row 0 shows event 1,
        // the one named x without magnitude or depth.
        model.set_events(shown_of(two, {1, 0}));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, 3).data().toString(), QString("x"));
        // Another order of the same result, then another result: each row shows its own event.
        model.set_events(shown_of(two, {0, 1}));
        QCOMPARE(model.index(0, 1).data().toString(), QString("1.0"));
        QCOMPARE(model.index(1, 1).data().toString(), QString("--"));
        model.set_events(
            shown_of(std::make_shared<const Result>(Result{sample_quake(3.0, "y")}), {0}));
        QCOMPARE(model.index(0, 1).data().toString(), QString("3.0"));
        QCOMPARE(model.index(0, 3).data().toString(), QString("y"));
        // Parentheses choose the constructor that makes 700 copies of one event; the table must
        // stop at 500 rows.
        const auto many = std::make_shared<const Result>(700, sample_quake(2.0));
        std::vector<std::size_t> all(many->size());
        std::iota(all.begin(), all.end(), 0);
        model.set_events(shown_of(many, all));
        QCOMPARE(model.rowCount(), 500);
        // No indexes means no rows, even though the result still holds 700 events.
        model.set_events(shown_of(many, {}));
        QCOMPARE(model.rowCount(), 0);
    }

    void moreThanFiveHundredEvents() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        std::vector<QuakeEvent> events;
        for (int i = 0; i < 620; ++i)
            events.push_back(sample_quake(1.0 + i % 3, "place " + std::to_string(i)));
        // The other magnitudes cycle through 1.0, 2.0 and 3.0, all below the threshold of 5.0.
        // Only this event can raise the alert, so an alert worked out from the 500 rows alone
        // would not appear.
        events[550].mag = 8.4;  // beyond the rows shown, and still the alert's maximum
        QVERIFY(h.deliver({events}));
        auto* tree = child<QTableView>(app, "quake_tree");
        QCOMPARE(tree->model()->rowCount(), 500);
        QCOMPARE(cell(tree, 499, 3), QString("place 499"));
        QCOMPARE(app->core().quakes().all().size(), std::size_t{620});
        QCOMPARE(h.count_logged("OK quakes count=620"), 1);
        QCOMPARE(label_text(app, "ov_quakes"),
                 QString("Earthquakes: 620 events (latest: M1.0 @ place 0)"));
        QCOMPARE(label_text(app, "ov_alert"),
                 QString("ALERTS: Quake Alert: magnitude \u2265 5.0 detected (max 8.4)"));
        // The time of the fetch differs from run to run, so only its form is checked.
        QVERIFY(label_text(app, "q_fetched")
                    .contains(QRegularExpression(
                        "^Fetched: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC$")));
    }

    void oneEventWithoutMagnitudeDepthOrAddress() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        QVERIFY(h.deliver({std::vector<QuakeEvent>{
            sample_quake(std::nullopt, "Nowhere <b>bold</b>", std::nullopt, "")}}));
        auto* tree = child<QTableView>(app, "quake_tree");
        QCOMPARE(cell(tree, 0, 0), QString("2024-05-01 12:34:56 UTC"));
        QCOMPARE(cell(tree, 0, 1), QString("--"));
        QCOMPARE(cell(tree, 0, 2), QString("--"));
        QCOMPARE(cell(tree, 0, 4), QString("38.123"));
        QCOMPARE(cell(tree, 0, 5), QString("-122.568"));
        // The role holds horizontal and vertical flags together; the mask leaves the horizontal
        // part to compare.
        QCOMPARE(tree->model()->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        QCOMPARE(label_text(app, "ov_quakes"),
                 QString("Earthquakes: 1 events (latest: M-- @ Nowhere <b>bold</b>)"));
        // Plain text format keeps the tags in a place name as characters on the label instead of
        // turning them into bold type.
        QCOMPARE(child<QLabel>(app, "ov_quakes")->textFormat(), Qt::PlainText);

        click_row(tree, 0);
        // The line ends in a bare separator because the address is empty, and without a magnitude
        // no expected shaking follows it.
        QCOMPARE(
            label_text(app, "quake_details"),
            QString("Selection: M-- | Depth -- | Nowhere <b>bold</b> | (38.123, -122.568) | "));
        // The expectation is queued before the click, as it is the click that brings up the
        // dialog.
        h.dialogs->expect(ExpectInformation{"Copy URL"});
        click(app, "btn_copy_quake_url");
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(h.dialogs->shown.back().text, QString("No URL for selection."));
    }

    void selectingAndCopyingAnAddress() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        // With nothing selected the message differs from the one for a selected event that has no
        // address.
        h.dialogs->expect(ExpectInformation{"Copy URL"});
        click(app, "btn_copy_quake_url");
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(h.dialogs->shown.back().text, QString("No earthquake selected."));

        QVERIFY(h.deliver({std::vector<QuakeEvent>{
            sample_quake(4.56, "First"), sample_quake(3.0, "Second", 7.0, "https://q.test/2")}}));
        auto* tree = child<QTableView>(app, "quake_tree");
        // The second row is chosen so that details or an address taken from the first event would
        // show up as wrong.
        click_row(tree, 1);
        QCOMPARE(label_text(app, "quake_details"),
                 QString("Selection: M3.0 | Depth 7.0 km | Second | (38.123, -122.568) | "
                         "https://q.test/2 | expected at SF Bay (Default): I (not felt)"));
        click(app, "btn_copy_quake_url");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("https://q.test/2"));
        QVERIFY(h.log_lines().last().endsWith("] COPY quake url -> clipboard"));

        // A new result rebuilds the table with nothing selected, and the details line says so.
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(2.0)}}));
        QVERIFY(!tree->selectionModel()->hasSelection());
        QCOMPARE(label_text(app, "quake_details"), QString("Selection: none"));
        // The selection must be gone from the core too, not just from the table.
        QVERIFY(app->core().quakes().selected() == nullptr);
    }

    // A new result of as many rows repaints the rows alone: the header and what lies behind it
    // keep their pixels. The keyboard's row goes with the selection, as the rows are others.
    void aNewResultRepaintsTheRowsNotTheHeader() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(4.0, "A"), sample_quake(3.0)}}));
        auto* tree = child<QTableView>(app, "quake_tree");
        QCoreApplication::processEvents();  // the rows' own first paint

        PaintCounter rows(tree->viewport());
        PaintCounter header(tree->horizontalHeader()->viewport());
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(2.0, "B"), sample_quake(1.0)}}));
        QTRY_VERIFY(rows.count > 0);
        // A header repaint could still be queued behind the rows' paint; running the pending
        // events lets it be counted before the check for zero.
        QCoreApplication::processEvents();
        QCOMPARE(header.count, 0);
        QCOMPARE(cell(tree, 0, 3), QString("B"));

        click_row(tree, 1);
        QVERIFY(tree->currentIndex().isValid());
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(5.0, "C"), sample_quake(1.0)}}));
        QVERIFY(!tree->currentIndex().isValid());
        QVERIFY(!tree->selectionModel()->hasSelection());
    }

    // A long place with its flags: the details line wraps within the window, at every size,
    // so that the flags at its end are read; its accessible name is the whole text.
    void detailsLineIsShownWhole_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("default") << QSize(1220, 760);
        QTest::newRow("smallest") << QSize(1040, 680);
        QTest::newRow("wide") << QSize(1900, 1000);
    }

    void detailsLineIsShownWhole() {
        QFETCH(QSize, size);
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        app->resize(size);
        QuakeEvent flagged = sample_quake(
            7.1, "263 km SSE of Kirakira, Solomon Islands region, near the Santa Cruz Islands",
            35.0, "https://earthquake.usgs.test/earthquakes/eventpage/us7000abcd");
        flagged.alert = PagerLevel::Orange;
        flagged.tsunami = true;
        QVERIFY(h.deliver({std::vector<QuakeEvent>{flagged}}));
        click_row(child<QTableView>(app, "quake_tree"), 0);
        auto* details = child<QLabel>(app, "quake_details");
        // The flags, then the shaking expected at the place, at the end.
        QVERIFY(details->text().contains(" | PAGER: orange | Tsunami flag | expected at "));
        // The expected intensity is matched by form alone: a Roman numeral and lower-case words in
        // brackets at the very end, such as ": I (not felt)".
        QVERIFY(QRegularExpression(R"(: [IVX]+ \([a-z ]+\)$)").match(details->text()).hasMatch());
        QCOMPARE(details->accessibleName(), details->text());
        // The height needed for the wrapped text depends on the label's width, and the layout may
        // settle later, so this is retried.
        QTRY_VERIFY(details->height() >= details->heightForWidth(details->width()));
        // Once the page has laid out the taller line: all of it within the window.
        QTRY_VERIFY(
            app->rect().contains(QRect(details->mapTo(app, QPoint(0, 0)), details->size())));
        // More than one and a half text heights means at least two lines, which shows that the
        // text did wrap. At 1900 pixels it may fit on one line, so that size is left out.
        if (size.width() < 1500)
            QVERIFY(details->height() > details->fontMetrics().height() * 3 / 2);
    }

    void typingNeverAppliesAStepDoes() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        auto* spin = child<StepField>(app, "mag_spin");
        // Selecting the old text makes the typed 7 replace 5.0 instead of being inserted into it.
        spin->findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(spin, "7");
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(spin->text(), QString("7"));
        QCOMPARE(app->core().settings().values().mag_alert_threshold, 5.0);
        // Neither typing nor Return may save anything, so no settings file exists yet.
        QVERIFY(!std::filesystem::exists(h.env.config_path()));

        click_up_arrow(spin);
        // The step starts from the typed text, not from the applied threshold: 7 becomes 7.1,
        // where 5.0 would have given 5.1.
        QCOMPARE(spin->text(), QString("7.1"));
        QCOMPARE(app->core().settings().values().mag_alert_threshold, 7.1);
        QCOMPARE(child<StepField>(app, "mag_cfg_var")->text(), QString("7.1"));
        // The line break right after the number also pins how it is written, with no further
        // digits.
        QVERIFY(h.config_text().find("\"mag_alert_threshold\": 7.1\n") != std::string::npos);
        QCOMPARE(h.count_logged("SET "), 0);  // a step writes no log line
    }

    void aStepAtTheTopStillPersistsAndReevaluates() {
        AppHarness h;
        NimbrelApp* app = open(h);
        QVERIFY(app);
        // A magnitude of 10.5 is above both the first threshold of 5.0 and the top value of 10.0,
        // so the alert holds throughout.
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(10.5)}}));
        auto* spin = child<StepField>(app, "mag_spin");
        spin->set_text("10.0");
        click_up_arrow(spin);
        QCOMPARE(spin->text(), QString("10.0"));
        // The write must be over before the file is removed; a late one would put the file back
        // and the check below would pass without the second step having saved.
        app->core().saves().finish();  // written off the UI thread
        std::filesystem::remove(h.env.config_path());
        const int alerts = preview_alert_lines(app);
        // This step leaves the value at 10.0, yet it must write the file again and add exactly one
        // alert line.
        click_up_arrow(spin);
        QCOMPARE(spin->text(), QString("10.0"));
        app->core().saves().finish();
        QVERIFY(std::filesystem::exists(h.env.config_path()));
        QCOMPARE(preview_alert_lines(app), alerts + 1);
        QCOMPARE(label_text(app, "ov_alert"),
                 QString("ALERTS: Quake Alert: magnitude \u2265 10.0 detected (max 10.5)"));
    }
};

// Makes the application object that widgets need before it runs the tests.
QTEST_MAIN(QuakesViewTest)
#include "quakes_view_test.moc"
