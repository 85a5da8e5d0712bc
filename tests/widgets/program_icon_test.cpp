// SPDX-License-Identifier: GPL-3.0-or-later
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "widgets/program_icon.h"
#include "widgets/theme.h"

using namespace nimbrel;

class ProgramIconTest : public QObject {
    Q_OBJECT

  private slots:
    // The alert mark shows in the lower right at the sizes a tray asks for, drawn at each size
    // rather than scaled from another; the plain icon has the dark panel there.
    void alertMarkAtEverySize() {
        for (const int side : {16, 22, 24, 32, 64, 128}) {
            const QImage plain = program_icon(false).pixmap(side, side).toImage();
            const QImage marked = program_icon(true).pixmap(side, side).toImage();
            QCOMPARE(marked.size(), QSize(side, side));
            // Inside the triangle, right of its "!".
            const QPoint inside(side * 85 / 100, side * 84 / 100);
            QCOMPARE(marked.pixelColor(inside).name(), QString(C_WARN));
            QVERIFY2(plain.pixelColor(inside).name() != QString(C_WARN),
                     qPrintable(QString::number(side)));
            // The corners stay clear around the rounded panel.
            QCOMPARE(plain.pixelColor(0, 0).alpha(), 0);
        }
    }
};

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
