// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/desktop/tray.h"

#include <QAction>
#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#endif
#include <QMenu>
#include <QSystemTrayIcon>

#include "widgets/program_icon.h"
#include "widgets/style_sheet.h"

namespace nimbrel {

namespace {

// Keeps a tray icon in step with whether the desktop has a tray. The menu and the state to show
// live as long as the Tray, while check() makes and deletes the icon, so make_icon() can rebuild
// it from the stored tooltip and alert flag. check() runs once at construction, then on the
// watcher's owner changes or, with no watcher on the bus, on the timer. Menu choices and clicks
// leave as signals for the owner to act on.
constexpr const char* SHOW_TEXT = "Show Nimbrel";
constexpr const char* HIDE_TEXT = "Hide Nimbrel";
#ifdef Q_OS_LINUX
constexpr const char* WATCHER_SERVICE = "org.kde.StatusNotifierWatcher";
#endif

}  // namespace

Tray::Tray(int check_ms, QObject* parent)
    : QObject(parent),
      menu_(std::make_unique<QMenu>()),
      plain_icon_(program_icon(false)),
      alert_icon_(program_icon(true)) {
    menu_->setObjectName("tray_menu");
    menu_->setAccessibleName("Nimbrel");
    // Where Qt draws the menu itself (the X tray), it wears the window's colours.
    menu_->setStyleSheet(build_style_sheet());
    toggle_ = menu_->addAction(HIDE_TEXT);
    toggle_->setObjectName("tray_toggle");
    // window_shown_ is read when the entry is chosen, so one connection serves both texts;
    // show_window_state() changes flag and text together.
    connect(toggle_, &QAction::triggered, this,
            [this] { emit window_shown_ ? hide_requested() : show_requested(); });
    QAction* refresh = menu_->addAction("Refresh All");
    refresh->setObjectName("tray_refresh");
    connect(refresh, &QAction::triggered, this, &Tray::refresh_requested);
    menu_->addSeparator();
    // Information only: it names the alert and does nothing when chosen.
    alert_ = menu_->addAction("No alerts");
    alert_->setObjectName("tray_alert");
    alert_->setEnabled(false);
    menu_->addSeparator();
    QAction* about = menu_->addAction("About Nimbrel");
    about->setObjectName("tray_about");
    connect(about, &QAction::triggered, this, &Tray::about_requested);
    QAction* quit = menu_->addAction("Quit");
    quit->setObjectName("tray_quit");
    connect(quit, &QAction::triggered, this, &Tray::quit_requested);

    follow_watcher();
    // Nothing can be connected to presence_changed yet, so the creator learns the result of this
    // first look from present().
    check();
    check_timer_.setInterval(check_ms);
    connect(&check_timer_, &QTimer::timeout, this, [this] {
        // Asking Qt whether a StatusNotifierItem tray is there takes blocking calls to the
        // panel: not on a timer.
        if (!watcher_on_bus_) check();
    });
    check_timer_.start();
}

void Tray::follow_watcher() {
#ifdef Q_OS_LINUX
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || bus.interface() == nullptr) return;
    // Asked once for the present state, since the watcher below reports only later changes of
    // owner.
    watcher_on_bus_ = bus.interface()->isServiceRegistered(WATCHER_SERVICE);
    auto* watcher = new QDBusServiceWatcher(WATCHER_SERVICE, bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& new_owner) {
                // An empty new owner means the name was given up; the timer then takes over the
                // looking.
                watcher_on_bus_ = !new_owner.isEmpty();
                check();
            });
#endif
}

// Members are destroyed before QObject deletes its children, so an icon left to its parent would
// outlive menu_.
Tray::~Tray() {
    // The icon goes before the menu it shows.
    delete icon_;
}

void Tray::check() {
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available == present()) return;
    if (available) {
        make_icon();
    } else {
        delete icon_;
        // present() and show_state() test this pointer, so it must be null before presence_changed
        // goes out.
        icon_ = nullptr;
    }
    emit presence_changed(available);
}

void Tray::make_icon() {
    icon_ = new QSystemTrayIcon(alert_holds_ ? alert_icon_ : plain_icon_, this);
    icon_->setObjectName("tray_icon");
    icon_->setToolTip(tooltip_);
    // The icon does not take ownership of the menu, so the same menu serves each icon made later.
    icon_->setContextMenu(menu_.get());
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger) emit toggle_requested();
    });
    icon_->show();
}

void Tray::show_state(const QString& tooltip, const QString& alert_line, bool alert_holds) {
    // Each change goes out to the tray's host: only what changed is sent.
    if (tooltip != tooltip_) {
        // Stored even while there is no icon, for make_icon() to apply when a tray appears.
        tooltip_ = tooltip;
        if (icon_ != nullptr) icon_->setToolTip(tooltip_);
    }
    if (alert_line != alert_->text()) alert_->setText(alert_line);
    if (alert_holds != alert_holds_) {
        alert_holds_ = alert_holds;
        if (icon_ != nullptr) icon_->setIcon(alert_holds_ ? alert_icon_ : plain_icon_);
    }
}

void Tray::show_window_state(bool window_shown) {
    window_shown_ = window_shown;
    const QString text = window_shown ? HIDE_TEXT : SHOW_TEXT;
    if (toggle_->text() != text) toggle_->setText(text);
}

}  // namespace nimbrel
