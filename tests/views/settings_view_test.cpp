/*
 * Starts QTest with a class that has no test slots.
 */
#include <QTest>
class T : public QObject {
    Q_OBJECT
};
QTEST_MAIN(T)
#include "settings_view_test.moc"
