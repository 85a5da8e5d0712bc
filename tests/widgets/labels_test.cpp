// SPDX-License-Identifier: GPL-3.0-or-later
// The labels whose texts change often: one laid out by a sample text, one whose words wrap.
#include <QApplication>
#include <QBoxLayout>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "widgets/eliding_label.h"
#include "widgets/steady_label.h"
#include "widgets/wrapping_label.h"

using namespace nimbrel;

class LabelsTest : public QObject {
    Q_OBJECT

  private slots:
    // Whatever it says, a steady label asks for the room of its sample, and at least that much
    // width; a new font is measured anew.
    void steadyLabelKeepsTheRoomOfItsSample() {
        QWidget host;
        auto* label = new SteadyLabel("short", "a sample of some length", &host);
        (new QHBoxLayout(&host))->addWidget(label);
        const QSize hint = label->sizeHint();
        QVERIFY(hint.width() >= label->fontMetrics().horizontalAdvance("a sample of some length"));
        QCOMPARE(label->minimumWidth(), hint.width());
        label->setText(QString(200, 'x'));
        QCOMPARE(label->sizeHint(), hint);
        QCOMPARE(label->minimumSizeHint(), hint);
        QCOMPARE(label->text(), QString(200, 'x'));
        QFont larger = label->font();
        larger.setPointSize(larger.pointSize() * 2);
        label->setFont(larger);
        QVERIFY(label->sizeHint().width() > hint.width());
        QVERIFY(label->sizeHint().height() > hint.height());
        QCOMPARE(label->minimumWidth(), label->sizeHint().width());
    }

    // A line given less width than its text: cut with "…" where it is drawn, whole in text()
    // and on hover; given the room, drawn whole with no tip of its own.
    void elidingLabelCutsAndTellsTheWholeOnHover() {
        ElidingLabel label;
        const QString text =
            "EOC STATUS: ERROR Quakes fetch failed: could not connect to port "
            "443 after 3 tries";
        label.setText(text);
        label.resize(label.fontMetrics().horizontalAdvance(text) / 3, 30);
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QVERIFY(label.elided());
        QCOMPARE(label.text(), text);
        const auto tip = [&label] {
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(&label, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QTRY_COMPARE(tip(), text);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        label.resize(label.fontMetrics().horizontalAdvance(text) + 10, 30);
        QVERIFY(!label.elided());
        QCOMPARE(tip(), QString());
    }

    // A wrapping label on a page out of sight is measured once it is shown, and asks then for
    // the height of every line.
    void wrappingLabelOutOfSightIsMeasuredWhenShown() {
        QWidget host;
        host.resize(200, 400);
        auto* label = new WrappingLabel("one line", &host);
        auto* column = new QVBoxLayout(&host);
        column->addWidget(label);
        column->addStretch(1);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const int one_line = label->minimumHeight();
        QVERIFY(one_line > 0);
        host.hide();
        label->set_text(QString("word ").repeated(60).trimmed());
        QCOMPARE(label->minimumHeight(), one_line);
        QCOMPARE(label->accessibleName(), label->text());
        host.show();
        QTRY_VERIFY(label->minimumHeight() > 2 * one_line);
    }
};

QTEST_MAIN(LabelsTest)
#include "labels_test.moc"
