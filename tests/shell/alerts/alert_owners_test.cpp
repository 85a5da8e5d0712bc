// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>

#include "foundation/files/file_io.h"
#include "foundation/settings/config_store.h"
#include "shell/alerts/alert_delivery.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/desktop/desktop_delivery.h"
#include "support/recording_notifier.h"
#include "support/sample_records.h"
#include "support/temp_dir.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::sample_quake;
using nimbrel::testing::sample_weather;

namespace {

// The owners the monitor weighs, on a fresh configuration.
struct Watched {
    testing::TempDir dir;
    SaveQueue saves;
    SettingsModel settings{dir / "config.json", saves};
    PlaceWeather watched{{settings.values().lat, settings.values().lon}};
    OtherPlaces others;
    QuakeWatch quakes{nullptr, 0ms};
    PlaceReports reports{settings, watched, others, quakes, [] { return utc_now(); }};
    AlertMonitor monitor{reports};
};

// A channel that keeps what it is given, and shows it while `on`.
class Kept : public AlertDelivery {
  public:
    bool deliver(const Notice& notice) override {
        notices.push_back(notice);
        return on;
    }
    void tell(const std::string& summary, const std::string&) override { told.push_back(summary); }

    bool on = true;
    std::vector<Notice> notices;
    std::vector<std::string> told;
};

std::shared_ptr<const std::vector<QuakeEvent>> strong_far_off() {
    QuakeEvent e = sample_quake(6.4, "far off");
    e.lat = -20;
    e.lon = 170;
    return std::make_shared<const std::vector<QuakeEvent>>(std::vector{e});
}

}  // namespace

class AlertOwnersTest : public QObject {
    Q_OBJECT

  private slots:
    // A result, a reading or the rules weigh the ALERTS line anew; a forecast weighs the rest
    // quietly; a new place is weighed at its first answer.
    void theMonitorWeighsWhenAnInputChanges() {
        Watched w;
        QSignalSpy weighed(&w.monitor, &AlertMonitor::weighed);
        w.quakes.set_result(strong_far_off());
        QCOMPARE(weighed.count(), 1);
        QVERIFY(w.monitor.alerts().line_weighed);
        QVERIFY(w.monitor.text().starts_with("Quake Alert: magnitude"));

        w.watched.take_forecast({w.watched.place().lat, w.watched.place().lon, std::nullopt, "x"});
        QCOMPARE(weighed.count(), 2);
        QVERIFY(!w.monitor.alerts().line_weighed);
        w.settings.set_threshold(7.0);
        QCOMPARE(weighed.count(), 3);
        QVERIFY(w.monitor.text().empty());

        w.settings.apply_location("Elsewhere", 1, 2);
        w.watched.move_to({1, 2});
        QCOMPARE(weighed.count(), 3);
        w.watched.set_reading(sample_weather(10.0, 55.0));
        QCOMPARE(weighed.count(), 4);
        QCOMPARE(w.monitor.alerts().weighed_at(), (GeoPoint{1, 2}));
        QVERIFY(w.monitor.text().starts_with("Wind Alert"));
    }

    // What is news goes to every channel, once; what was told is kept in its file whether or not
    // a channel showed it, and "Show" finds what the shown one told of.
    void theNotificationsTellNewsOnce() {
        Watched w;
        const std::filesystem::path told = w.dir / "notified.json";
        AlertNotifications notifications(w.saves, told);
        Kept first;
        Kept second;
        second.on = false;
        notifications.add_channel(&first);
        notifications.add_channel(&second);
        QObject::connect(&w.monitor, &AlertMonitor::weighed, &notifications,
                         &AlertNotifications::update);

        w.quakes.set_result(strong_far_off());
        w.quakes.set_result(strong_far_off());
        QCOMPARE(first.notices.size(), std::size_t{1});
        QCOMPARE(second.notices.size(), std::size_t{1});
        QCOMPARE(first.notices.front().summary, std::string("Quake Alert: M6.4 far off"));
        QCOMPARE(notifications.told_event(AlertKind::Quake)->place, std::string("far off"));
        w.saves.finish();
        QVERIFY(load_config(told).find("quake_max") != nullptr);

        notifications.tell("Nimbrel is still running", "in the tray");
        QCOMPARE(first.told, (std::vector<std::string>{"Nimbrel is still running"}));
    }

    // The desktop's channel shows a notice while the user keeps notifications on, with the sound
    // chosen, on its thread; off, it shows none.
    void theDesktopsChannel() {
        Watched w;
        auto told = std::make_shared<testing::ToldList>();
        DesktopDelivery desktop(new testing::RecordingNotifier(told, nullptr), w.settings);
        const Notice notice{AlertKind::Nearby, "Nearby Quake", "body", true, "nearby"};
        QVERIFY(desktop.deliver(notice));
        QCOMPARE(told->size(), std::size_t{1});
        QCOMPARE(told->back().thread, QString("nearby"));
        QVERIFY(told->back().critical && !told->back().sound);

        Settings s = w.settings.values();
        s.notification_sound = true;
        w.settings.set(s);
        QVERIFY(desktop.deliver(notice));
        QVERIFY(told->back().sound);
        s.desktop_notifications = false;
        w.settings.set(s);
        QVERIFY(!desktop.deliver(notice));
        QCOMPARE(told->size(), std::size_t{2});
    }
};

QTEST_GUILESS_MAIN(AlertOwnersTest)
#include "alert_owners_test.moc"
