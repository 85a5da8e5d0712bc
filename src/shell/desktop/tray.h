// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace nimbrel {

// The program's icon in the desktop's tray, while the desktop has one (a StatusNotifierItem
// host or an X tray); nothing at all where it has none. Its tooltip and icon tell the state at
// a glance; its menu shows or hides the window, refreshes, names the alert, shows the About box
// and quits.
class Tray : public QObject {
    Q_OBJECT

  public:
    // Looks for a tray now and again whenever one may have come or gone: a panel may start late
    // or restart. An X tray is looked for every `check_ms`.
    Tray(int check_ms, QObject* parent);
    ~Tray() override;

    bool present() const { return icon_ != nullptr; }
    // The tooltip as last shown, kept while there is no icon to show it.
    const QString& tooltip() const { return tooltip_; }
    QSystemTrayIcon* icon() const { return icon_; }
    QMenu* menu() const { return menu_.get(); }

    // The tooltip's lines, the menu's alert line, and whether the icon carries the alert mark.
    void show_state(const QString& tooltip, const QString& alert_line, bool alert_holds);
    // Whether the menu offers to hide the window or to show it.
    void show_window_state(bool window_shown);

  signals:
    // A click on the icon.
    void toggle_requested();
    void show_requested();
    void hide_requested();
    void refresh_requested();
    void about_requested();
    void quit_requested();
    void presence_changed(bool present);

  private:
    void check();
    void make_icon();
    // Follows the StatusNotifierItem watcher on the session bus, where there is one.
    void follow_watcher();

    QTimer check_timer_;
    // While a StatusNotifierItem watcher is on the bus, its coming and going says when to look
    // again; only an X tray, which says nothing when it goes, is looked for on the timer.
    bool watcher_on_bus_ = false;
    std::unique_ptr<QMenu> menu_;
    QAction* toggle_ = nullptr;
    QAction* alert_ = nullptr;
    QSystemTrayIcon* icon_ = nullptr;
    QIcon plain_icon_;
    QIcon alert_icon_;
    QString tooltip_;
    bool alert_holds_ = false;
    bool window_shown_ = true;
};

}  // namespace nimbrel
