// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "feeds/http_client.h"
#include "shell/desktop/notifier.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"
#include "views/logs_tab.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"
#include "views/weather_tab.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::click;
using nimbrel::testing::sample_quake;
using nimbrel::testing::sample_weather;
using nimbrel::testing::type_into;

namespace {

constexpr const char* PATH = "/org/freedesktop/Notifications";
constexpr const char* INTERFACE = "org.freedesktop.Notifications";

// A notification service of the test's own, on its own connection to the private session bus
// that the test run brings: it records every call and answers with ids of its own.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    struct Call {
        QString app_name;
        uint replaces_id;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };
    std::vector<Call> calls;

    FakeNotifications() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake")) {
        bus_.registerObject(PATH, this, QDBusConnection::ExportAllSlots);
        bus_.registerService(INTERFACE);
    }
    ~FakeNotifications() override {
        bus_.unregisterService(INTERFACE);
        bus_.unregisterObject(PATH);
        QDBusConnection::disconnectFromBus("fake");
    }

    void invoke(uint id, const QString& action) {
        QDBusMessage signal = QDBusMessage::createSignal(PATH, INTERFACE, "ActionInvoked");
        signal << id << action;
        bus_.send(signal);
    }

  public slots:
    uint Notify(const QString& app_name, uint replaces_id, const QString& app_icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expire_timeout) {
        calls.push_back(
            {app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout});
        return replaces_id != 0 ? replaces_id : next_id_++;
    }
    QStringList GetCapabilities() { return capabilities; }

  public:
    QStringList capabilities = {"actions", "body"};

  private:
    QDBusConnection bus_;
    uint next_id_ = 41;
};

QuakeEvent quake(double mag, std::string place, double lat = 10, double lon = 20) {
    QuakeEvent e = sample_quake(mag, std::move(place));
    e.lat = lat;
    e.lon = lon;
    e.url = "https://quakes.test/" + e.place;
    return e;
}

int urgency(const FakeNotifications::Call& call) {
    return call.hints.value("urgency").value<uchar>();
}

}  // namespace

class NotificationTest : public QObject {
    Q_OBJECT

    NimbrelApp* start(AppHarness& h) {
        h.env.make_notifier = make_desktop_notifier;
        NimbrelApp* app = h.start();
        return h.settle() ? app : nullptr;
    }

    // Another run on the same data folder, once its start-up fetches have failed too.
    NimbrelApp* restart(AppHarness& h) {
        const int errors = h.count_logged("ERROR ");
        h.env.make_notifier = make_desktop_notifier;
        NimbrelApp* app = h.start();
        return QTest::qWaitFor([&] { return h.count_logged("ERROR ") >= errors + 4; }, 3000)
                   ? app
                   : nullptr;
    }

  private slots:
    void initTestCase() { http_global_init(); }

    void oneNotificationPerNewAlert() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        FakeNotifications service;
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        std::vector<QuakeEvent> quakes = {quake(4.0, "Small"), quake(6.2, "Strong")};
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{1});
        const FakeNotifications::Call& first = service.calls[0];
        QCOMPARE(first.app_name, QString("Nimbrel"));
        QCOMPARE(first.replaces_id, 0u);
        QCOMPARE(first.icon, QString("org.nimbrel.Nimbrel"));
        QCOMPARE(first.summary, QString("Quake Alert: M6.2 Strong"));
        QCOMPARE(first.body, QString("2024-05-01 12:34:56 UTC, depth 12.5 km, 13421 km from SF "
                                     "Bay (Default)"));
        QCOMPARE(first.actions, (QStringList{"default", "Show"}));
        QCOMPARE(first.hints.value("desktop-entry").toString(), QString("org.nimbrel.Nimbrel"));
        QCOMPARE(urgency(first), 1);
        QCOMPARE(first.timeout, -1);
        // Quiet unless the sound is turned on.
        QCOMPARE(first.hints.value("suppress-sound").toBool(), true);
        QVERIFY(!first.hints.contains("sound-name"));

        // The same alert again: a new ALERT line, no new notification. The wind that follows is
        // the next call, so nothing came between (one connection's calls arrive in order).
        QVERIFY(h.deliver({quakes}));
        QVERIFY(h.deliver({sample_weather(12.0, 63.0)}));
        QTRY_COMPARE(service.calls.size(), std::size_t{2});
        QCOMPARE(service.calls[1].summary, QString("Wind Alert: 63.0 km/h"));
        QCOMPARE(service.calls[1].body, QString("at Testville"));
        QCOMPARE(service.calls[1].replaces_id, 0u);

        // Worse: a stronger quake replaces the quake notification, critical from magnitude 7.
        quakes.push_back(quake(7.1, "Stronger"));
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{3});
        QCOMPARE(service.calls[2].summary, QString("Quake Alert: M7.1 Stronger"));
        QCOMPARE(service.calls[2].replaces_id, 41u);
        QCOMPARE(urgency(service.calls[2]), 2);

        // A nearby quake, once the rule is on: one degree north of the watched place.
        quakes.push_back(quake(3.3, "Next door", 38.7749, -122.4194));
        QVERIFY(h.deliver({quakes}));
        type_into(app, "nearby_km_var", "150");
        click(app, "btn_apply_settings");
        QTRY_COMPARE(service.calls.size(), std::size_t{4});
        QCOMPARE(service.calls[3].summary,
                 QString("Nearby Quake: M3.3 111 km from SF Bay (Default)"));
        QCOMPARE(service.calls[3].body,
                 QString("Next door\n2024-05-01 12:34:56 UTC, depth 12.5 km"));
        QCOMPARE(urgency(service.calls[3]), 1);

        // Turned off: nothing, though the alerts grow worse; on again, the next news is told.
        child<QCheckBox>(app, "notify_var")->click();
        quakes.push_back(quake(7.5, "Strongest"));
        QVERIFY(h.deliver({quakes}));
        child<QCheckBox>(app, "notify_var")->click();
        quakes.push_back(quake(7.7, "Even stronger"));
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{5});
        QCOMPARE(service.calls[4].summary, QString("Quake Alert: M7.7 Even stronger"));
        QCOMPARE(h.count_logged("NOTIFY"), 0);
    }

    // What the agency flags as grave makes a notification critical whatever the magnitude,
    // and the body names the flags.
    // Where the service reads markup in a body, the names in it (a label, a feed's place) are
    // escaped: they show as written and make no link or picture.
    void aBodyIsEscapedWhereTheServiceReadsMarkup() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        FakeNotifications service;
        service.capabilities << "body-markup";
        AppHarness h;
        testing::write_bytes(h.env.config_path(),
                             "{\"location_label\": \"Tom & Jerry\u2019s <b>place</b>\"}");
        NimbrelApp* app = start(h);
        QVERIFY(app);
        QVERIFY(h.deliver({std::vector<QuakeEvent>{quake(6.2, "<a href=\"https://x.test\">")}}));
        QTRY_COMPARE(service.calls.size(), std::size_t{1});
        QCOMPARE(service.calls[0].summary,
                 QString("Quake Alert: M6.2 <a href=\"https://x.test\">"));
        QVERIFY2(service.calls[0].body.endsWith(
                     " km from Tom &amp; Jerry\u2019s &lt;b&gt;place&lt;/b&gt;"),
                 qPrintable(service.calls[0].body));
    }

    void agencyFlagsMakeItCritical_data() {
        QTest::addColumn<std::optional<PagerLevel>>("alert");
        QTest::addColumn<bool>("tsunami");
        QTest::addColumn<int>("expected_urgency");
        QTest::addColumn<QString>("flags");
        QTest::newRow("yellow") << std::optional(PagerLevel::Yellow) << false << 1
                                << "\nPAGER: yellow";
        QTest::newRow("orange") << std::optional(PagerLevel::Orange) << false << 2
                                << "\nPAGER: orange";
        QTest::newRow("red and tsunami")
            << std::optional(PagerLevel::Red) << true << 2 << "\nPAGER: red | Tsunami flag";
        QTest::newRow("tsunami") << std::optional<PagerLevel>() << true << 2 << "\nTsunami flag";
        QTest::newRow("no tsunami") << std::optional<PagerLevel>() << false << 1 << "";
    }

    void agencyFlagsMakeItCritical() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        QFETCH(std::optional<PagerLevel>, alert);
        QFETCH(bool, tsunami);
        QFETCH(int, expected_urgency);
        QFETCH(QString, flags);
        FakeNotifications service;
        AppHarness h;
        QVERIFY(start(h));
        QuakeEvent flagged = quake(5.5, "Flagged");
        flagged.alert = alert;
        flagged.tsunami = tsunami;
        QVERIFY(h.deliver({std::vector<QuakeEvent>{flagged}}));
        QTRY_COMPARE(service.calls.size(), std::size_t{1});
        QCOMPARE(service.calls[0].body,
                 "2024-05-01 12:34:56 UTC, depth 12.5 km, 13421 km from SF "
                 "Bay (Default)" +
                     flags);
        QCOMPARE(urgency(service.calls[0]), expected_urgency);
    }

    // With the sound on (kept in the configuration), a notification names the desktop's sound:
    // a warning for a critical one.
    void soundHintsFollowTheSetting() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        FakeNotifications service;
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        QVERIFY(h.config_text().find("notification_sound") == std::string::npos);
        child<QCheckBox>(app, "sound_var")->click();
        QTRY_VERIFY(h.config_text().find(R"("notification_sound": true)") != std::string::npos);
        std::vector<QuakeEvent> quakes = {quake(6.0, "Strong")};
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{1});
        QCOMPARE(service.calls[0].hints.value("sound-name").toString(),
                 QString("dialog-information"));
        QVERIFY(!service.calls[0].hints.contains("suppress-sound"));
        quakes.push_back(quake(7.2, "Stronger"));
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{2});
        QCOMPARE(service.calls[1].hints.value("sound-name").toString(), QString("dialog-warning"));
    }

    void showRaisesTheWindowWithTheEvent() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        FakeNotifications service;
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        app->show();
        std::vector<QuakeEvent> quakes(600, quake(2.0, "Filler"));
        quakes[3] = quake(6.0, "In the table");
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{1});
        app->hide();
        app->nb()->setCurrentWidget(app->tab_logs());
        // Each wrong activation on its own, followed by a right one: signals on one connection
        // arrive in order, so a reaction to the wrong one would be counted before the right one.
        Notifier* notifier = &app->core().desktop().notifier();
        QVERIFY(notifier);
        QSignalSpy activations(notifier, &Notifier::activated);
        service.invoke(999, "default");  // not ours
        service.invoke(41, "default");
        QTRY_COMPARE(activations.size(), 1);
        service.invoke(41, "other");  // not the default action
        service.invoke(41, "default");
        QTRY_COMPARE(activations.size(), 2);
        QCOMPARE(activations.at(0).at(0).value<AlertKind>(), AlertKind::Quake);
        QCOMPARE(activations.at(1).at(0).value<AlertKind>(), AlertKind::Quake);
        QTRY_VERIFY(app->isVisible());
        QCOMPARE(app->nb()->currentWidget(), static_cast<QWidget*>(app->tab_quakes()));
        auto* tree = child<QTableView>(app, "quake_tree");
        QCOMPARE(tree->selectionModel()->selectedRows().first().row(), 3);

        // An event beyond the table's rows is shown on the map.
        quakes[550] = quake(6.5, "Beyond the table");
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{2});
        service.invoke(41, "default");
        QTRY_COMPARE(app->nb()->currentWidget(), static_cast<QWidget*>(app->tab_map()));
        QVERIFY(child<QLabel>(app, "map_details")->text().contains("Beyond the table"));

        QVERIFY(h.deliver({sample_weather(12.0, 70.0)}));
        QTRY_COMPARE(service.calls.size(), std::size_t{3});
        service.invoke(42, "default");
        QTRY_COMPARE(app->nb()->currentWidget(), static_cast<QWidget*>(app->tab_weather()));
    }

    void showRestoresAMaximisedWindowAsItWas() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        FakeNotifications service;
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        app->showMaximized();
        QVERIFY(h.deliver({std::vector<QuakeEvent>{quake(6.0, "Strong")}}));
        QTRY_COMPARE(service.calls.size(), std::size_t{1});
        app->showMinimized();
        QTRY_VERIFY(app->isMinimized());
        service.invoke(41, "default");
        QTRY_VERIFY(!app->isMinimized());
        QVERIFY(app->windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(app->isVisible());
    }

    // A new place or radius makes the nearby quake there news, however it compares in size or
    // time with the one told before; each event is told once.
    void nearbyQuakeAfterAChangeOfPlaceAndRadius() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        FakeNotifications service;
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        QuakeEvent amahai = quake(5.0, "near Amahai", -3.35, 128.92);
        QuakeEvent pieve = quake(4.8, "near Pieve Torina", 43.04, 13.05);
        pieve.time_utc -= std::chrono::hours(3);  // weaker and older
        const std::vector<QuakeEvent> quakes = {amahai, pieve};
        type_into(app, "lat_var", "-3.33");
        type_into(app, "lon_var", "128.9");
        type_into(app, "loc_label_var", "Amahai");
        click(app, "btn_apply_location");
        type_into(app, "mag_cfg_var", "9");
        type_into(app, "nearby_km_var", "100");
        click(app, "btn_apply_settings");
        // Only the nearby rule speaks here: the shaking alert is off.
        child<QComboBox>(app, "shake_level_var")->setCurrentIndex(0);
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{1});
        QVERIFY(service.calls[0].summary.startsWith("Nearby Quake: M5.0"));

        type_into(app, "lat_var", "43.05");
        type_into(app, "lon_var", "13.1");
        type_into(app, "loc_label_var", "Pieve Torina");
        click(app, "btn_apply_location");
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{2});
        QCOMPARE(service.calls[1].summary, QString("Nearby Quake: M4.8 4 km from Pieve Torina"));
        QCOMPARE(service.calls[1].replaces_id, 41u);

        // The same event again tells nothing; a wider radius starts afresh.
        QVERIFY(h.deliver({quakes}));
        type_into(app, "nearby_km_var", "150");
        click(app, "btn_apply_settings");
        QTRY_COMPARE(service.calls.size(), std::size_t{3});
        QCOMPARE(service.calls[2].summary, service.calls[1].summary);
    }

    // One event that shakes the place and then comes within the nearby radius is one
    // notification on screen: the second rule's news takes the first's place, naming both.
    void oneEventIsOneNotificationWhateverTheRules() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        FakeNotifications service;
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        type_into(app, "mag_cfg_var", "9");
        click(app, "btn_apply_settings");
        const std::vector<QuakeEvent> quakes = {quake(4.8, "Under the bay", 37.78, -122.42)};
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{1});
        QVERIFY(service.calls[0].summary.startsWith("Shaking Alert: "));

        type_into(app, "nearby_km_var", "50");
        click(app, "btn_apply_settings");
        QTRY_COMPARE(service.calls.size(), std::size_t{2});
        QCOMPARE(service.calls[1].summary.section(' ', 0, 2), QString("Nearby Quake: M4.8"));
        QVERIFY(service.calls[1].summary.contains(" km from SF Bay (Default), shaking "));
        QCOMPARE(service.calls[1].replaces_id, 41u);
        // Told once: the same feed again is no news.
        QVERIFY(h.deliver({quakes}));
        QVERIFY(h.deliver({sample_weather(12.0, 63.0)}));
        QTRY_COMPARE(service.calls.size(), std::size_t{3});
        QVERIFY(service.calls[2].summary.startsWith("Wind Alert: "));
    }

    // What was told is kept in the data folder: a restart on the same feed tells nothing again,
    // and only what is new after it.
    void aRestartTellsOnlyWhatIsNew() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        FakeNotifications service;
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        type_into(app, "nearby_km_var", "200");
        click(app, "btn_apply_settings");
        std::vector<QuakeEvent> quakes = {quake(6.0, "Strong"),
                                          quake(3.3, "Next door", 38.7749, -122.4194)};
        QVERIFY(h.deliver({sample_weather(12.0, 60.0)}));
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{3});  // wind, quake, nearby
        app->close();
        QTRY_VERIFY(h.app() == nullptr);

        // The weather comes back first; the quakes told before are not yet known to be over.
        NimbrelApp* again = restart(h);
        QVERIFY(again);
        QVERIFY(h.deliver({sample_weather(12.0, 61.0)}));
        QVERIFY(h.deliver({quakes}));
        quakes.push_back(quake(6.3, "Stronger"));
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{4});
        QCOMPARE(service.calls[3].summary, QString("Quake Alert: M6.3 Stronger"));

        // A damaged state file means nothing was told.
        again->close();
        QTRY_VERIFY(h.app() == nullptr);
        nimbrel::testing::write_bytes(h.env.notified_path(), "{\"quake_max\": ");
        QVERIFY(restart(h));
        QVERIFY(h.deliver({quakes}));
        QTRY_COMPARE(service.calls.size(), std::size_t{6});
    }

    // Alerts of one kind quicker than the service answers: the second waits for the first's id
    // and replaces it, so one notification of the kind stays on screen.
    void alertsInQuickSuccessionReplaceEachOther() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        FakeNotifications service;
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        // Three results in one turn of the queue pump: no answer can come between them.
        app->core().feeds().queue()->put({std::vector<QuakeEvent>{quake(6.0, "First")}});
        app->core().feeds().queue()->put({std::vector<QuakeEvent>{quake(6.5, "Second")}});
        app->core().feeds().queue()->put({std::vector<QuakeEvent>{quake(7.0, "Third")}});
        QTRY_COMPARE(service.calls.size(), std::size_t{2});
        QCOMPARE(service.calls[0].summary, QString("Quake Alert: M6.0 First"));
        QCOMPARE(service.calls[0].replaces_id, 0u);
        // Only the newest of those that waited goes out, in place of the first.
        QCOMPARE(service.calls[1].summary, QString("Quake Alert: M7.0 Third"));
        QCOMPARE(service.calls[1].replaces_id, 41u);
        QTest::qWait(100);
        QCOMPARE(service.calls.size(), std::size_t{2});
    }

    // The service ends and another starts: the new one's ids are its own, so nothing is sent as
    // a replacement of an id it never gave.
    void theServiceGoesAwayAndComesBack() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        {
            FakeNotifications first;
            QVERIFY(h.deliver({std::vector<QuakeEvent>{quake(6.0, "Told")}}));
            QTRY_COMPARE(first.calls.size(), std::size_t{1});
        }
        QVERIFY(h.deliver({std::vector<QuakeEvent>{quake(6.2, "Unheard")}}));
        FakeNotifications second;
        QVERIFY(h.deliver({std::vector<QuakeEvent>{quake(6.4, "Heard")}}));
        QTRY_COMPARE(second.calls.size(), std::size_t{1});
        QCOMPARE(second.calls[0].summary, QString("Quake Alert: M6.4 Heard"));
        QCOMPARE(second.calls[0].replaces_id, 0u);
        QVERIFY(app->isEnabled());
    }

    // A bus without a notification service: the call fails quietly and the next alert tries
    // again once a service is there.
    void noServiceNothingBreaks() {
        if (!QDBusConnection::sessionBus().isConnected()) QSKIP("needs the test run's own bus");
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        const QStringList log_before = h.log_lines();
        QVERIFY(h.deliver({std::vector<QuakeEvent>{quake(6.0, "Unheard")}}));
        FakeNotifications service;
        QVERIFY(h.deliver({std::vector<QuakeEvent>{quake(6.4, "Heard")}}));
        QTRY_COMPARE(service.calls.size(), std::size_t{1});
        QCOMPARE(service.calls[0].summary, QString("Quake Alert: M6.4 Heard"));
        QCOMPARE(service.calls[0].replaces_id, 0u);
        QCOMPARE(h.log_lines().size(), log_before.size() + 2);  // the two OK lines only
    }

    // Run with DBUS_SESSION_BUS_ADDRESS pointing nowhere.
    void noBusNothingBreaks() {
        if (QDBusConnection::sessionBus().isConnected()) QSKIP("run without a bus");
        AppHarness h;
        NimbrelApp* app = start(h);
        QVERIFY(app);
        QVERIFY(h.deliver({std::vector<QuakeEvent>{quake(6.0, "Unheard")}}));
        QVERIFY(h.deliver({sample_weather(12.0, 70.0)}));
        QVERIFY(h.deliver({std::vector<QuakeEvent>{quake(6.5, "Unheard too")}}));
        QCOMPARE(h.count_logged("OK "), 3);
        QVERIFY(app->isEnabled());
    }
};

QTEST_MAIN(NotificationTest)
#include "notification_test.moc"
