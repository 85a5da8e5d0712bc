// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only view that grows by a line at a time, as the live feed preview does.
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

#include "widgets/console_text_view.h"
#include "widgets/style_sheet.h"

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
        host.setStyleSheet(build_style_sheet());  // the console's monospaced font, as shown
        ConsoleTextView* grown = make_read_only_view(&host, "grown", "Grown", "BOOT\n");
        grown->setGeometry(0, 0, 700, 200);
        grown->setFocusPolicy(Qt::NoFocus);  // a focused view's frame is drawn apart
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

    // A line added at the end looks as the same text shaped, given whole; Latin text with the
    // signs the program writes is laid out without the shaper, text that needs it with it.
    void linesAddedLookAsTheyDoShaped_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("unshaped");
        QTest::newRow("log line") << "2027-01-03T12:00:00Z INFO OK quakes: 9400 events (fi ff)"
                                  << true;
        QTest::newRow("alert") << QString::fromUtf8(
                                      "[2027-01-03 12:00:00] ALERT: Quake Alert: magnitude ≥ 5.0 "
                                      "detected (max 7.6) · 12 km — 20°C")
                               << true;
        QTest::newRow("accents") << QString::fromUtf8("M4.8 - 12 km SSW of Linares, Nuevo León")
                                 << true;
        QTest::newRow("combining mark") << QString("Nuevo Leo") + QChar(0x0301) + "n" << false;
        QTest::newRow("arabic") << QString::fromUtf8("زلزال بقوة 5.1 قرب عمّان") << false;
    }
    void linesAddedLookAsTheyDoShaped() {
        QFETCH(QString, line);
        QFETCH(bool, unshaped);
        QWidget host;
        host.resize(700, 120);
        host.setStyleSheet(build_style_sheet());  // the console's monospaced font, as shown
        ConsoleTextView* added = make_read_only_view(&host, "added", "Added", "BOOT\n");
        added->setGeometry(0, 0, 700, 60);
        // Something else first, so that a format the line before left cannot pass for its own.
        added->add_at_end(unshaped ? QString::fromUtf8("عمّان\n") : "Amman\n");
        added->add_at_end(line + "\n");
        ConsoleTextView* whole = make_read_only_view(&host, "whole", "Whole", added->toPlainText());
        whole->setGeometry(0, 60, 700, 60);
        for (ConsoleTextView* view : {added, whole})
            view->setFocusPolicy(Qt::NoFocus);  // a focused view's frame is drawn apart
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        const QTextBlock block = added->document()->findBlockByNumber(2);
        QCOMPARE(block.text(), line);
        const QTextCharFormat format = block.begin().fragment().charFormat();
        QCOMPARE(format.fontStyleStrategy() == QFont::PreferNoShaping, unshaped);
        QCOMPARE(added->grab().toImage(), whole->grab().toImage());
    }
};

QTEST_MAIN(ConsoleTextViewTest)
#include "console_text_view_test.moc"
