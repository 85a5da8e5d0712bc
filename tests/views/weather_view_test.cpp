/*
 * Hands QTest a class without any test slots.
 */
#include <QTest>
class T : public QObject {
    Q_OBJECT
};
QTEST_MAIN(T)
#include "weather_view_test.moc"
