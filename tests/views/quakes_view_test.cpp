/*
 * Runs QTest on a class that declares no test slots.
 */
#include <QTest>
class T : public QObject {
    Q_OBJECT
};
QTEST_MAIN(T)
#include "quakes_view_test.moc"
