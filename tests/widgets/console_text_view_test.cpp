// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only view that grows by a line at a time, as the live feed preview does.
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include "widgets/console_text_view.h"

using namespace nimbrel;

namespace {

QString numbered_lines(int from, int to) {
    QString text;
    for (int i = from; i < to; ++i)
        text += QString("[2027-01-03 12:%1:00 UTC] ALERT: Quake Alert: magnitude %2\n")
                    .arg(i % 60, 2, 10, QChar('0'))
                    .arg(i);
    return text;
}

}  // namespace

class ConsoleTextViewTest : public QObject {
    Q_OBJECT

  private slots:
    // Lines added one by one in sight and out of it are drawn as the same text given at once;
    // the view keeps no undo history of them.
    void linesAddedAtTheEndAreDrawnAsTheWholeText() {
        QWidget host;
        host.resize(700, 200);
        ConsoleTextView* grown = make_read_only_view(&host, "grown", "Grown", "BOOT\n");
        grown->setGeometry(0, 0, 700, 200);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        for (int i = 0; i < 40; ++i) {
            if (i == 20) grown->hide();  // some added while out of sight
            if (i == 30) grown->show();
            grown->add_at_end(numbered_lines(i, i + 1));
            grown->verticalScrollBar()->setValue(grown->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        grown->resize(500, 200);  // laid out again at another width
        QCoreApplication::processEvents();
        grown->resize(700, 200);
        grown->verticalScrollBar()->setValue(grown->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();

        ConsoleTextView* whole =
            make_read_only_view(&host, "whole", "Whole", "BOOT\n" + numbered_lines(0, 40));
        whole->setGeometry(0, 0, 700, 200);
        whole->show();
        whole->verticalScrollBar()->setValue(whole->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();

        QCOMPARE(grown->toPlainText(), whole->toPlainText());
        QCOMPARE(grown->verticalScrollBar()->value(), whole->verticalScrollBar()->value());
        QCOMPARE(grown->grab().toImage(), whole->grab().toImage());
        QCOMPARE(grown->document()->availableUndoSteps(), 0);
    }
};

QTEST_MAIN(ConsoleTextViewTest)
#include "console_text_view_test.moc"
