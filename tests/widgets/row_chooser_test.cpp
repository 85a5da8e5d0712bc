// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "support/widget_lookup.h"
#include "widgets/row_chooser.h"

using namespace nimbrel;
using nimbrel::testing::child;

// Drives a dialog that lets the user pick one of several rows, by double click, by its button and
// by Escape. The result is read in two parts: the dialog's accepted or rejected code, and
// chosen(), which gives the row's index rather than its text. The first test shows the dialog
// without blocking and watches its finished signal, while the second runs it with exec() and acts
// from inside that loop.
class RowChooserTest : public QObject {
    Q_OBJECT

    const std::vector<QStringList> rows = {{"Zürich", "Switzerland"}, {"Zurich", "United States"}};

  private slots:
    void doubleClickChoosesTheRow() {
        RowChooser chooser("Choose a Place", {"Name", "Country"}, rows);
        chooser.show();
        // The list has to be laid out on screen before visualItemRect() can give a usable place to
        // click.
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        auto* list = child<QTreeWidget>(&chooser, "chooser_list");
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->headerItem()->text(1), QString("Country"));
        QCOMPARE(list->accessibleName(), QString("Choose a Place"));
        const QPoint second = list->visualItemRect(list->topLevelItem(1)).center();
        // A double click as the system delivers it: a click, then a press that is a double one.
        QSignalSpy finished(&chooser, &QDialog::finished);
        // Goes to the viewport because item rectangles are in viewport coordinates and the view
        // takes its mouse events there.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(finished.count(), 0);  // one click only makes the row current
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(chooser.chosen(), std::optional<int>(1));
    }

    void buttonsAndKeys() {
        {
            RowChooser chooser("Choose a Place", {"Name", "Country"}, rows);
            // exec() blocks until the dialog closes, so the click is queued beforehand and runs
            // inside the dialog's own event loop.
            QTimer::singleShot(0, &chooser, [&] {
                QTest::mouseClick(child<QPushButton>(&chooser, "btn_choose"), Qt::LeftButton);
            });
            QCOMPARE(chooser.exec(), int(QDialog::Accepted));
            QCOMPARE(chooser.chosen(), std::optional<int>(0));  // the first row is current
        }
        {
            RowChooser chooser("Choose a Place", {"Name", "Country"}, rows);
            // No row is chosen here; Escape closes the dialog, and exec() returns Rejected.
            QTimer::singleShot(0, &chooser, [&] { QTest::keyClick(&chooser, Qt::Key_Escape); });
            QCOMPARE(chooser.exec(), int(QDialog::Rejected));
        }
    }
};

QTEST_MAIN(RowChooserTest)
#include "row_chooser_test.moc"
