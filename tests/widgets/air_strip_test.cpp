// SPDX-License-Identifier: GPL-3.0-or-later
// The strip of the air's and the sun's hours: the hours of the place's clock under the bars, a
// key to the index's bands, and an hour's values on hover.
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include "widgets/air_strip.h"

using namespace nimbrel;
using namespace std::chrono;

class AirStripTest : public QObject {
    Q_OBJECT

    static QString tip_at(AirStrip& strip, QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, strip.mapToGlobal(at));
        QApplication::sendEvent(&strip, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

  private slots:
    void anHoursValuesOnHoverAndTheKey() {
        // 48 hours from Monday 00:00 UTC, told on a clock eight hours behind.
        const TimePoint start{sys_days(year(2027) / January / 4)};
        std::vector<AirHour> hours;
        for (int h = 0; h < 48; ++h)
            hours.push_back({start + hours_of(h), h < 24 ? 2.0 : 9.5, h < 24 ? 42.0 : 163.0});
        AirStrip strip;
        strip.resize(480, strip.sizeHint().height());
        strip.set_hours(hours, start, -8h, "PST");
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QTRY_COMPARE(tip_at(strip, {5, 4}), QString("Sun 16:00 PST\nAQI 42 (Good)\nUV 2.0 (Low)"));
        QToolTip::hideText();
        QTRY_COMPARE(tip_at(strip, {strip.width() - 3, 4}),
                     QString("Tue 15:00 PST\nAQI 163 (Unhealthy)\nUV 9.5 (Very High)"));
        QToolTip::hideText();
        const QString key = tip_at(strip, {5, strip.height() - 2});
        QVERIFY2(key.startsWith("US air-quality index\n0: Good\n51: Moderate"), qPrintable(key));
        QToolTip::hideText();
    }

  private:
    static hours hours_of(int h) { return hours(h); }
};

QTEST_MAIN(AirStripTest)
#include "air_strip_test.moc"
