// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>

#include "widgets/step_field.h"

using namespace nimbrel;

namespace {

// Clicks the middle of one of the field's arrows, as a user does.
void click_arrow(StepField& field, QStyle::SubControl arrow) {
    // The option is filled in by hand because the spin box's own initStyleOption() is protected.
    // The style then works out where it places the arrow, in the field's coordinates, so the click
    // does not depend on fixed pixel positions.
    QStyleOptionSpinBox option;
    option.initFrom(&field);
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const QRect rect = field.style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, &field);
    QTest::mouseClick(&field, Qt::LeftButton, Qt::NoModifier, rect.center());
}

}  // namespace

// Checks a number field that accepts free text while typing and applies its range when it steps.
// The first three constructor arguments are the bottom, the top and the size of one step.
class StepFieldTest : public QObject {
    Q_OBJECT

  private slots:
    void typingKeepsAnyTextAndAnnouncesNothing() {
        StepField field(0.0, 10.0, 0.1, StepField::Shows::OneDecimal, 6);
        field.set_text("5.0");
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QSignalSpy stepped(&field, &StepField::stepped);
        field.setFocus();
        // Selects the old text so that the typed keys replace "5.0" instead of being added to it.
        field.findChild<QLineEdit*>()->selectAll();
        QTest::keyClicks(&field, "abc 12");
        // Return and the loss of focus are the moments when an ordinary spin box would correct its
        // text; here "abc 12" must survive both, with no stepped signal.
        QTest::keyClick(&field, Qt::Key_Return);
        field.clearFocus();
        QCOMPARE(field.text(), QString("abc 12"));
        QCOMPARE(stepped.count(), 0);
    }

    void stepsStartFromTheFieldAndStayInRange_data() {
        QTest::addColumn<int>("shows");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("shown");
        // The enum travels through the table as an int column and is cast back in the test.
        const int one = static_cast<int>(StepField::Shows::OneDecimal);
        const int whole = static_cast<int>(StepField::Shows::Whole);
        QTest::newRow("typed 7, up") << one << "7" << 1 << "7.1";
        // 4.25 - 0.1 = 4.15, which one decimal shows as 4.2.
        QTest::newRow("spaces around") << one << " 4.25 " << -1 << "4.2";
        QTest::newRow("up at the top") << one << "10.0" << 1 << "10.0";
        // The step is taken first and the range applied after: 12 - 0.1 = 11.9, cut to 10.0.
        // Clamping first would give 9.9. The next row does the same at the bottom, where -3 + 0.1
        // = -2.9 becomes 0.0 and not 0.1.
        QTest::newRow("far beyond the top") << one << "12" << -1 << "10.0";
        QTest::newRow("below the bottom") << one << "-3" << 1 << "0.0";
        QTest::newRow("page up") << one << "1.0" << 10 << "2.0";
        QTest::newRow("no number: from the bottom") << one << "abc" << 1 << "0.1";
        // nan counts as no number, so the step starts at 0.0; one step down is then held at the
        // bottom. Infinity in the next row does count as a number and lands on the top.
        QTest::newRow("nan: from the bottom") << one << "nan" << -1 << "0.0";
        QTest::newRow("inf clamps") << one << "inf" << -1 << "10.0";
        // The fraction is cut before stepping: 90.7 becomes 90, and 90 + 15 = 105.
        QTest::newRow("whole from a fraction") << whole << "90.7" << 1 << "105";
        QTest::newRow("whole down at the bottom") << whole << "15" << -1 << "15";
        // Too large for a 64-bit integer, yet it goes to the top of the range. Treated like the
        // empty field below, it would give 15 + 15 = 30.
        QTest::newRow("whole beyond 64 bits") << whole << "1e30" << 1 << "3600";
        QTest::newRow("whole, empty field") << whole << "" << 1 << "30";
    }

    void stepsStartFromTheFieldAndStayInRange() {
        QFETCH(int, shows);
        QFETCH(QString, typed);
        QFETCH(int, steps);
        QFETCH(QString, shown);
        const auto kind = static_cast<StepField::Shows>(shows);
        StepField field = kind == StepField::Shows::Whole ? StepField(15, 3600, 15, kind, 10)
                                                          : StepField(0.0, 10.0, 0.1, kind, 6);
        field.set_text(typed);
        QSignalSpy stepped(&field, &StepField::stepped);
        field.stepBy(steps);
        QCOMPARE(field.text(), shown);
        // One signal per stepBy() call, be it ten steps at once or a step that leaves the text as
        // it was, such as up from 10.0.
        QCOMPARE(stepped.count(), 1);
    }

    void arrowsKeysAndWheelEachStepOnce() {
        StepField field(0.0, 10.0, 0.1, StepField::Shows::OneDecimal, 6);
        field.set_text("5.0");
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QSignalSpy stepped(&field, &StepField::stepped);

        click_arrow(field, QStyle::SC_SpinBoxUp);
        QCOMPARE(field.text(), QString("5.1"));
        click_arrow(field, QStyle::SC_SpinBoxDown);
        click_arrow(field, QStyle::SC_SpinBoxDown);
        QCOMPARE(field.text(), QString("4.9"));

        field.setFocus();
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.text(), QString("5.0"));

        const QPoint centre = field.rect().center();
        // An angle delta of 120 is one notch of an ordinary mouse wheel, so it must count as a
        // single step.
        QWheelEvent wheel(centre, field.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&field, &wheel);
        QCOMPARE(field.text(), QString("5.1"));

        // Page Up and Down go ten steps, as in every Qt spin box.
        QTest::keyClick(&field, Qt::Key_PageUp);
        QCOMPARE(field.text(), QString("6.1"));
        QTest::keyClick(&field, Qt::Key_PageDown);
        QTest::keyClick(&field, Qt::Key_PageDown);
        QCOMPARE(field.text(), QString("4.1"));
        // Three arrow clicks, one Up key, one wheel notch and three page keys make eight; a page
        // key signals once for its ten steps.
        QCOMPARE(stepped.count(), 8);
    }

    // Where a flag is false, the value beside it is only a filler that the test does not compare.
    // The qint64{} braces make the streamed type match the column's.
    void readingFieldText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("is_number");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<bool>("is_whole");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("plain") << "12" << true << 12.0 << true << qint64{12};
        QTest::newRow("fraction cut toward zero") << "90.7" << true << 90.7 << true << qint64{90};
        QTest::newRow("negative fraction") << "-0.5" << true << -0.5 << true << qint64{0};
        QTest::newRow("spaces and sign") << "  +3e1 " << true << 30.0 << true << qint64{30};
        QTest::newRow("empty") << "" << false << 0.0 << false << qint64{0};
        QTest::newRow("words") << "twelve" << false << 0.0 << false << qint64{0};
        QTest::newRow("digit groups") << "1,000" << false << 0.0 << false << qint64{0};
        QTest::newRow("infinity is no whole") << "inf" << true << qInf() << false << qint64{0};
        // 1e19 is above the largest signed 64-bit value, about 9.22e18, so it reads as a decimal
        // but not as a whole number.
        QTest::newRow("beyond 64 bits") << "1e19" << true << 1e19 << false << qint64{0};
    }

    void readingFieldText() {
        QFETCH(QString, text);
        QFETCH(bool, is_number);
        QFETCH(double, decimal);
        QFETCH(bool, is_whole);
        QFETCH(qint64, whole);
        const std::optional<double> d = read_decimal_field(text);
        QCOMPARE(d.has_value(), is_number);
        // Dereferenced only when the row promises a number, since an empty optional has no value
        // to compare.
        if (is_number) QCOMPARE(*d, decimal);
        const std::optional<std::int64_t> w = read_whole_field(text);
        QCOMPARE(w.has_value(), is_whole);
        if (is_whole) QCOMPARE(*w, whole);
    }
};

QTEST_MAIN(StepFieldTest)
#include "step_field_test.moc"
