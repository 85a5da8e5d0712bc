// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

#include "feeds/http_client.h"
#include "foundation/files/file_io.h"
#include "foundation/platform/autostart.h"
#include "shell/desktop/notifier.h"
#include "shell/desktop/tray.h"
#include "support/app_harness.h"
#include "support/sample_records.h"
#include "support/temp_dir.h"
#include "support/widget_lookup.h"
#include "widgets/program_icon.h"
#include "widgets/theme.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::sample_quake;
using nimbrel::testing::sample_weather;

namespace {

constexpr const char* HOST_BUS = "tray-host";
constexpr const char* WATCHER = "org.kde.StatusNotifierWatcher";
constexpr const char* NOTIFICATIONS = "org.freedesktop.Notifications";

// The panel's side of the tray protocol: items register with it, and it says a host is there
// to show them.
class FakeWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ host_registered)
    Q_PROPERTY(int ProtocolVersion READ protocol_version)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

  public:
    bool host_registered() const { return true; }
    int protocol_version() const { return 0; }
    QStringList items() const {
        const QMutexLocker lock(&mutex_);
        return items_;
    }
    void forget_items() {
        const QMutexLocker lock(&mutex_);
        items_.clear();
    }

  public slots:
    void RegisterStatusNotifierItem(const QString& item) {
        const QMutexLocker lock(&mutex_);
        items_.append(item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

  signals:
    void StatusNotifierItemRegistered(const QString& item);
    void StatusNotifierItemUnregistered(const QString& item);
    void StatusNotifierHostRegistered();

  private:
    mutable QMutex mutex_;
    QStringList items_;
};

// The desktop's notification service, for the message that the program stays in the tray.
class FakeNotices : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    QStringList summaries() const {
        const QMutexLocker lock(&mutex_);
        return summaries_;
    }

  public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&,
                const QStringList&, const QVariantMap&, int) {
        const QMutexLocker lock(&mutex_);
        summaries_.append(summary);
        return static_cast<uint>(summaries_.size());
    }
    QStringList GetCapabilities() { return {"actions", "body"}; }

  private:
    mutable QMutex mutex_;
    QStringList summaries_;
};

// A desktop with a tray on the test run's private session bus. Its services answer on a thread
// of their own: Qt asks the watcher with blocking calls from the thread under test.
class FakeDesktop {
  public:
    FakeDesktop() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, HOST_BUS)) {
        thread_.start();
        watcher_.moveToThread(&thread_);
        notices_.moveToThread(&thread_);
        // Registered from their own thread, where the bus makes their helpers.
        QMetaObject::invokeMethod(
            &watcher_,
            [this] {
                bus_.registerObject("/StatusNotifierWatcher", &watcher_,
                                    QDBusConnection::ExportAllContents);
                bus_.registerObject("/org/freedesktop/Notifications", &notices_,
                                    QDBusConnection::ExportAllSlots);
            },
            Qt::BlockingQueuedConnection);
        bus_.registerService(NOTIFICATIONS);
        restore();
    }
    ~FakeDesktop() {
        bus_.unregisterService(WATCHER);
        bus_.unregisterService(NOTIFICATIONS);
        bus_.unregisterObject("/StatusNotifierWatcher");
        bus_.unregisterObject("/org/freedesktop/Notifications");
        thread_.quit();
        thread_.wait();
        QDBusConnection::disconnectFromBus(HOST_BUS);
    }

    // The panel goes away, and comes back.
    void withdraw() { bus_.unregisterService(WATCHER); }
    void restore() { bus_.registerService(WATCHER); }

    FakeWatcher& watcher() { return watcher_; }
    FakeNotices& notices() { return notices_; }

  private:
    QDBusConnection bus_;
    QThread thread_;
    FakeWatcher watcher_;
    FakeNotices notices_;
};

// Asks over the bus as the panel does, while the thread under test goes on answering.
QDBusMessage ask(const QDBusMessage& call) {
    QDBusPendingCall pending = QDBusConnection(HOST_BUS).asyncCall(call, 5000);
    if (!QTest::qWaitFor([&pending] { return pending.isFinished(); }, 6000)) return {};
    return pending.reply();
}

struct MenuEntry {
    int id;
    QString label;
    bool enabled;
    QString type;
};

void read_menu(const QDBusArgument& arg, std::vector<MenuEntry>& entries) {
    int id = 0;
    QVariantMap properties;
    arg.beginStructure();
    arg >> id >> properties;
    if (id != 0)
        entries.push_back({id, properties.value("label").toString(),
                           properties.value("enabled", true).toBool(),
                           properties.value("type").toString()});
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        read_menu(child.variant().value<QDBusArgument>(), entries);
    }
    arg.endArray();
    arg.endStructure();
}

// The program's item as the panel sees it.
class Item {
  public:
    explicit Item(QString service) : service_(std::move(service)) {}

    QVariantMap properties() const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            service_, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "GetAll");
        call << QString("org.kde.StatusNotifierItem");
        return qdbus_cast<QVariantMap>(ask(call).arguments().value(0));
    }

    // The tooltip's title: where the program writes its state.
    QString tooltip() const {
        const QDBusArgument tip = properties().value("ToolTip").value<QDBusArgument>();
        QString icon_name, title, text;
        tip.beginStructure();
        tip >> icon_name;
        tip.beginArray();
        while (!tip.atEnd()) {
            int width = 0, height = 0;
            QByteArray bytes;
            tip.beginStructure();
            tip >> width >> height >> bytes;
            tip.endStructure();
        }
        tip.endArray();
        tip >> title >> text;
        tip.endStructure();
        return title;
    }

    // The icon's pixels as sent, every size one after the other.
    QByteArray icon_bytes() const {
        const QDBusArgument pixmaps = properties().value("IconPixmap").value<QDBusArgument>();
        QByteArray all;
        pixmaps.beginArray();
        while (!pixmaps.atEnd()) {
            int width = 0, height = 0;
            QByteArray bytes;
            pixmaps.beginStructure();
            pixmaps >> width >> height >> bytes;
            pixmaps.endStructure();
            all += bytes;
        }
        pixmaps.endArray();
        return all;
    }

    std::vector<MenuEntry> menu() const {
        QDBusMessage call = QDBusMessage::createMethodCall(service_, menu_path(),
                                                           "com.canonical.dbusmenu", "GetLayout");
        call << 0 << -1 << QStringList();
        std::vector<MenuEntry> entries;
        const QDBusMessage reply = ask(call);
        if (reply.arguments().size() == 2)
            read_menu(reply.arguments()[1].value<QDBusArgument>(), entries);
        return entries;
    }

    QStringList labels() const {
        QStringList labels;
        for (const MenuEntry& e : menu())
            labels << (e.type == "separator" ? "--" : e.label + (e.enabled ? "" : " (disabled)"));
        return labels;
    }

    // The user chooses the menu's entry with this label.
    bool choose(const QString& label) const {
        for (const MenuEntry& e : menu()) {
            if (e.label != label) continue;
            QDBusMessage call = QDBusMessage::createMethodCall(service_, menu_path(),
                                                               "com.canonical.dbusmenu", "Event");
            call << e.id << QString("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
            return ask(call).type() == QDBusMessage::ReplyMessage;
        }
        return false;
    }

    // A click on the icon.
    bool activate() const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            service_, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate");
        call << 0 << 0;
        return ask(call).type() == QDBusMessage::ReplyMessage;
    }

  private:
    QString menu_path() const { return properties().value("Menu").value<QDBusObjectPath>().path(); }

    QString service_;
};

void keep_in_tray_from_the_start(const AppHarness& h) {
    QVERIFY(replace_file(h.env.config_path(), R"({"keep_in_tray": true})").empty());
}

}  // namespace

class TrayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDesktop> desktop_;

    // The window of a run, its start-up fetches failed, and its icon in the panel.
    std::optional<Item> start(AppHarness& h) {
        desktop_->watcher().forget_items();
        h.env.make_notifier = make_desktop_notifier;
        NimbrelApp* app = h.start();
        app->show();
        if (!h.settle()) return std::nullopt;
        if (!QTest::qWaitFor([this] { return !desktop_->watcher().items().isEmpty(); }, 5000))
            return std::nullopt;
        return Item(desktop_->watcher().items().constFirst());
    }

  private slots:
    void initTestCase() {
        http_global_init();
        // Only the run on a private desktop brings a bus; the run without a tray needs none.
        if (QDBusConnection::sessionBus().isConnected() && QGuiApplication::platformName() == "xcb")
            desktop_ = std::make_unique<FakeDesktop>();
    }
    void cleanupTestCase() { desktop_.reset(); }

    // The tray's owner alone: it follows the panel, keeps what it was last told to show while
    // there is none, and its menu tells what the user chose.
    void theTrayAlone() {
        QVERIFY(desktop_);
        Tray tray(50, nullptr);
        QVERIFY(tray.present());
        QSignalSpy presence(&tray, &Tray::presence_changed);
        tray.show_state("Nimbrel\nQuake M6.1", "Quake M6.1", true);
        QCOMPARE(tray.icon()->toolTip(), QString("Nimbrel\nQuake M6.1"));
        QCOMPARE(child<QAction>(tray.menu(), "tray_alert")->text(), QString("Quake M6.1"));

        const struct {
            const char* action;
            void (Tray::*signal)();
        } actions[] = {
            {"tray_toggle", &Tray::hide_requested},
            {"tray_refresh", &Tray::refresh_requested},
            {"tray_about", &Tray::about_requested},
            {"tray_quit", &Tray::quit_requested},
        };
        for (const auto& a : actions) {
            QSignalSpy asked(&tray, a.signal);
            child<QAction>(tray.menu(), a.action)->trigger();
            QCOMPARE(asked.count(), 1);
        }
        tray.show_window_state(false);
        QSignalSpy show(&tray, &Tray::show_requested);
        child<QAction>(tray.menu(), "tray_toggle")->trigger();
        QCOMPARE(show.count(), 1);

        desktop_->withdraw();
        QTRY_VERIFY(!tray.present());
        QCOMPARE(presence.count(), 1);
        QCOMPARE(presence.at(0).at(0).toBool(), false);
        tray.show_state("Nimbrel\nNo alerts", "No alerts", false);
        desktop_->restore();
        QTRY_VERIFY(tray.present());
        QCOMPARE(tray.icon()->toolTip(), QString("Nimbrel\nNo alerts"));
    }

    // With no tray on the desktop: no icon, no tray box, and closing ends the program as it
    // always has, whatever the configuration says.
    void noTrayClosingEnds() {
        if (QSystemTrayIcon::isSystemTrayAvailable()) QSKIP("this desktop has a tray");
        AppHarness h;
        keep_in_tray_from_the_start(h);
        NimbrelApp* app = h.start();
        app->show();
        QVERIFY(h.settle());
        QVERIFY(!app->tray()->present());
        QVERIFY(child<QCheckBox>(app, "tray_var")->isHidden());
        QVERIFY(app->close());
        QTRY_VERIFY(h.app() == nullptr);
        QCOMPARE(h.count_logged("SHUTDOWN requested"), 1);
        QVERIFY(h.config_text().find("\"keep_in_tray\": true") != std::string::npos);
    }

    // The tooltip says the place, the earthquakes and the alerts; an alert marks the icon.
    void iconTellsTheState() {
        QVERIFY(desktop_);
        AppHarness h;
        const std::optional<Item> item = start(h);
        QVERIFY(item);
        QVERIFY(h.app()->tray()->present());
        QCOMPARE(item->properties().value("Status").toString(), QString("Active"));
        QCOMPARE(item->tooltip(), QString("SF Bay (Default): no weather yet\n"
                                          "Earthquakes: no result yet\nNo alerts"));
        const QByteArray plain = item->icon_bytes();
        QVERIFY(!plain.isEmpty());

        QVERIFY(h.deliver({sample_weather(12.0, 63.0)}));
        QVERIFY(h.deliver(
            {std::vector<QuakeEvent>{sample_quake(4.2, "North"), sample_quake(2.0, "South")}}));
        QTRY_COMPARE(item->tooltip(), QString("SF Bay (Default): 12.0°C, wind 63.0 km/h\n"
                                              "2 earthquakes, strongest M4.2 @ North\n"
                                              "ALERTS: Wind Alert: 63.0 km/h\n"
                                              "Strongest shaking at SF Bay (Default): III (weak), "
                                              "M4.2 North, 41 km away"));
        QTRY_VERIFY(item->icon_bytes() != plain);
        QVERIFY(item->labels().contains("ALERTS: Wind Alert: 63.0 km/h (disabled)"));

        // The wind drops: the mark goes.
        QVERIFY(h.deliver({sample_weather(12.0, 10.0)}));
        QTRY_COMPARE(item->icon_bytes(), plain);
        QVERIFY(item->labels().contains("No alerts (disabled)"));

        // Shaking at the place that reaches the alert's level marks the icon and names it.
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(4.8, "North")}}));
        QTRY_VERIFY(item->icon_bytes() != plain);
        QVERIFY(item->tooltip().endsWith(
            "Shaking Alert: IV (light) expected at SF Bay (Default) from M4.8 North, 41 km away"));
        QVERIFY(item->labels().contains(
            "Shaking Alert: IV (light) expected at SF Bay (Default) (disabled)"));
    }

    // An alert at a place beside the watched one marks the icon too, with a line of its own
    // naming the place; the menu's line names it while nothing holds at the watched place.
    void aPlaceBesideMarksTheIcon() {
        QVERIFY(desktop_);
        AppHarness h;
        QVERIFY(replace_file(h.env.config_path(), R"({"lat": 51.5, "lon": -0.12,
            "location_label": "London",
            "places": [{"label": "Point Reyes", "lat": 38.1, "lon": -122.57}]})")
                    .empty());
        const std::optional<Item> item = start(h);
        QVERIFY(item);
        const QByteArray plain = item->icon_bytes();
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(4.8, "Bay")}}));
        QTRY_VERIFY(item->icon_bytes() != plain);
        const QString tooltip = item->tooltip();
        const QString line = tooltip.section('\n', -1);
        QVERIFY2(line.startsWith("Point Reyes: Shaking ") && line.endsWith(" expected"),
                 qPrintable(tooltip));
        QVERIFY(item->labels().contains(line + " (disabled)"));
    }

    // The menu over the bus, as the panel shows it and the user chooses from it; a click on the
    // icon hides the window and brings it back.
    void menuAndClick() {
        QVERIFY(desktop_);
        AppHarness h;
        const std::optional<Item> item = start(h);
        QVERIFY(item);
        NimbrelApp* app = h.app();
        QCOMPARE(item->labels(),
                 (QStringList{"Hide Nimbrel", "Refresh All", "--", "No alerts (disabled)", "--",
                              "About Nimbrel", "Quit"}));

        const int fetches = h.count_logged("FETCH ");
        QVERIFY(item->choose("Refresh All"));
        QTRY_COMPARE(h.count_logged("FETCH "), fetches + 2);

        QVERIFY(item->choose("Hide Nimbrel"));
        QTRY_VERIFY(!app->isVisible());
        QTRY_COMPARE(item->labels().constFirst(), QString("Show Nimbrel"));
        QVERIFY(item->choose("Show Nimbrel"));
        QTRY_VERIFY(app->isVisible());

        QVERIFY(item->activate());
        QTRY_VERIFY(!app->isVisible());
        QVERIFY(item->activate());
        QTRY_VERIFY(app->isVisible());
        // The focus: the window is the one keys go to (with no window manager on the test's
        // display, Qt's own active window is not told again).
        QTRY_COMPARE(QGuiApplication::focusWindow(), app->windowHandle());

        QVERIFY(item->choose("About Nimbrel"));
        QTRY_VERIFY(app->findChild<QWidget*>("about_box") != nullptr &&
                    app->findChild<QWidget*>("about_box")->isVisible());
        QCOMPARE(h.count_logged("SHUTDOWN"), 0);
    }

    // Kept in the tray: closing hides the window and the watch goes on, told once a run; Quit
    // ends the program as closing does without the tray.
    void closeToTrayThenQuit() {
        QVERIFY(desktop_);
        AppHarness h;
        const std::optional<Item> item = start(h);
        QVERIFY(item);
        NimbrelApp* app = h.app();
        auto* box = child<QCheckBox>(app, "tray_var");
        QVERIFY(!box->isHidden());
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(app->core().settings().values().keep_in_tray);

        const int notices = static_cast<int>(desktop_->notices().summaries().size());
        QVERIFY(!app->close());
        QVERIFY(!app->isVisible());
        QTRY_COMPARE(desktop_->notices().summaries().size(), notices + 1);
        QCOMPARE(desktop_->notices().summaries().constLast(), QString("Nimbrel is still running"));
        // Results are still taken while hidden.
        QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(4.0, "Far")}}));
        QTRY_VERIFY(item->tooltip().contains("1 earthquake, strongest M4.0 @ Far"));

        QVERIFY(item->activate());
        QTRY_VERIFY(app->isVisible());
        QVERIFY(!app->close());
        QTest::qWait(200);
        QCOMPARE(desktop_->notices().summaries().size(), notices + 1);
        QCOMPARE(h.count_logged("SHUTDOWN"), 0);

        QVERIFY(item->choose("Quit"));
        QTRY_VERIFY(h.app() == nullptr);
        QCOMPARE(h.count_logged("SHUTDOWN requested"), 1);
        QVERIFY(h.config_text().find("\"keep_in_tray\": true") != std::string::npos);
    }

    // Ctrl+Q in the window ends the program, kept in the tray or not.
    void controlQEnds() {
        QVERIFY(desktop_);
        AppHarness h;
        keep_in_tray_from_the_start(h);
        QVERIFY(start(h));
        NimbrelApp* app = h.app();
        app->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app));
        QTest::keyClick(app, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(h.app() == nullptr);
        QCOMPARE(h.count_logged("SHUTDOWN requested"), 1);
    }

    // The panel goes away while the window is hidden: the window comes back, and the tray box
    // with the panel's return.
    void trayGoneBringsTheWindowBack() {
        QVERIFY(desktop_);
        AppHarness h;
        keep_in_tray_from_the_start(h);
        QVERIFY(start(h));
        NimbrelApp* app = h.app();
        QVERIFY(!app->close());
        QVERIFY(!app->isVisible());
        desktop_->withdraw();
        QTRY_VERIFY(app->isVisible());
        QVERIFY(!app->tray()->present());
        QVERIFY(child<QCheckBox>(app, "tray_var")->isHidden());
        // Without a tray, closing ends the program.
        desktop_->restore();
        QTRY_VERIFY(app->tray()->present());
        QVERIFY(!child<QCheckBox>(app, "tray_var")->isHidden());
        desktop_->withdraw();
        QTRY_VERIFY(!app->tray()->present());
        QVERIFY(app->close());
        QTRY_VERIFY(h.app() == nullptr);
        QCOMPARE(h.count_logged("SHUTDOWN requested"), 1);
        desktop_->restore();
    }

    // The menu as Qt draws it for an X tray, under its icon with an alert holding: the picture in
    // the README.
    void menuPicture() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        QVERIFY(h.deliver({sample_weather(12.0, 63.0)}));
        QMenu* menu = app->tray()->menu();
        QCOMPARE(child<QAction>(menu, "tray_alert")->text(),
                 QString("ALERTS: Wind Alert: 63.0 km/h"));
        QVERIFY(!child<QAction>(menu, "tray_alert")->isEnabled());
        menu->adjustSize();
        const QPixmap menu_picture = menu->grab();
        const qreal ratio = menu_picture.devicePixelRatio();
        // A strip of panel above, the icon at its right end, the menu beneath it.
        const QSize logical(menu->width() + 24, menu->height() + 44);
        QImage picture(logical * ratio, QImage::Format_ARGB32);
        picture.setDevicePixelRatio(ratio);
        picture.fill(QColor(C_BG));
        QPainter p(&picture);
        p.fillRect(QRect(0, 0, logical.width(), 32), QColor(C_BG_2));
        const int icon_x = logical.width() - 12 - 24;
        p.drawPixmap(icon_x, 5, program_icon(true).pixmap(QSize(22, 22), ratio));
        p.drawPixmap(logical.width() - 12 - menu->width(), 36, menu_picture);
        p.end();
        const QDir dir(QString(NIMBREL_PICTURES_DIR));
        QVERIFY(dir.mkpath("."));
        QVERIFY(picture.save(dir.filePath("tray-menu.png")));
    }

    // "--hidden" keeps the window out of view only where a tray can bring it back.
    void hiddenStart() {
        testing::TempDir dir;
        QProcess probe;
        probe.start(NIMBREL_HIDDEN_START_PROBE,
                    {QString::fromStdString((dir / ".Nimbrel").string())});
        QVERIFY(probe.waitForFinished(20000));
        QCOMPARE(probe.exitCode(), 0);
        const bool tray = desktop_ != nullptr;
        QCOMPARE(probe.readAllStandardOutput(),
                 QByteArray(tray ? "visible=0 tray=1\n" : "visible=1 tray=0\n"));
    }

    // The autostart entry: written and removed by the box, which reads the file at start; a
    // folder that cannot be made gives a clear box.
    void autostartEntry() {
        AppHarness h;
        h.env.program_path = "/opt/nimbrel/bin/nimbrel";
        const std::filesystem::path entry = h.env.autostart_dir / DESKTOP_FILE_NAME;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        auto* box = child<QCheckBox>(app, "autostart_var");
        QVERIFY(!box->isHidden());
        QVERIFY(!box->isChecked());
        box->click();
        const std::optional<std::string> text = read_file(entry);
        QVERIFY(text);
        QVERIFY(text->find("\nExec=/opt/nimbrel/bin/nimbrel --hidden\n") != std::string::npos);
        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        if (!validate.isEmpty()) {
            QProcess check;
            check.start(validate, {QString::fromStdString(entry.string())});
            QVERIFY(check.waitForFinished(10000));
            QCOMPARE(check.readAllStandardOutput() + check.readAllStandardError(), QByteArray());
            QCOMPARE(check.exitCode(), 0);
        }
        // The file, not the configuration, is what the box says.
        QVERIFY(h.config_text().find("autostart") == std::string::npos);
        delete app;
        app = h.start();
        QVERIFY(child<QCheckBox>(app, "autostart_var")->isChecked());
        child<QCheckBox>(app, "autostart_var")->click();
        QVERIFY(!std::filesystem::exists(entry));

        // A file where the folder would be.
        std::filesystem::remove_all(h.env.autostart_dir);
        QVERIFY(replace_file(h.env.autostart_dir, "not a folder").empty());
        h.dialogs->expect(testing::ExpectError{"Start with the Desktop Session"});
        child<QCheckBox>(app, "autostart_var")->click();
        QVERIFY(h.dialogs->all_used());
        QVERIFY(h.dialogs->shown.back().text.contains(QString::fromStdString(entry.string())));
        QVERIFY(!child<QCheckBox>(app, "autostart_var")->isChecked());
    }
};

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
