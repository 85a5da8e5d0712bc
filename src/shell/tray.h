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
// a glance; its menu shows or hides the window, refreshes, names the alert and quits.
class Tray : public QObject {
    Q_OBJECT

  public:
    // Looks for a tray now and every `check_ms` after: a panel may come or go at any time.
    Tray(int check_ms, QObject* parent);
    ~Tray() override;

    bool present() const { return icon_ != nullptr; }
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
    void quit_requested();
    void presence_changed(bool present);

  private:
    void check();
    void make_icon();

    QTimer check_timer_;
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
