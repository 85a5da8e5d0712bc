// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <string>

#include "foundation/program_version.h"
#include "shell/app/app_environment.h"
#include "shell/app/tabs.h"

class QFrame;

namespace nimbrel {

class AboutOpener;
class AppCore;
class LogsLink;
class Tray;

// The one main window. It only composes: it builds the owners of the state (AppCore), the
// header and the six tabs, and the links that connect each feature's owner to the tabs that
// show it; and it keeps its own life: showing, closing, and the tray's presence. Each feature's
// work is its owner's and its link's, in the feature's folder beside this one.
class NimbrelApp : public QMainWindow {
    Q_OBJECT

  public:
    explicit NimbrelApp(AppEnvironment env = {});
    ~NimbrelApp() override;

    // The owners of the state.
    AppCore& core() const { return *core_; }

    // --- header, tabs and tray ---
    QLabel* status_line() const { return header_.status_line; }
    QPushButton* btn_fetch_all() const { return header_.fetch_all; }
    QPushButton* btn_export_log() const { return header_.export_log; }
    QPushButton* btn_clear_log() const { return header_.clear_log; }
    QTabWidget* nb() const { return tabs_.notebook; }
    OverviewTab* tab_overview() const { return tabs_.overview; }
    WeatherTab* tab_weather() const { return tabs_.weather; }
    QuakesTab* tab_quakes() const { return tabs_.quakes; }
    MapTab* tab_map() const { return tabs_.map; }
    LogsTab* tab_logs() const { return tabs_.logs; }
    SettingsTab* tab_settings() const { return tabs_.settings; }
    Tray* tray() const { return tray_; }

    // Safe from any thread; never fails.
    void log(const std::string& message);
    // Says something in the status line that is no log line, and keeps it in its tooltip.
    void show_lasting_notice(const std::string& notice);
    // Shows the window (hidden or minimised, as it was before) on top, with the focus.
    void _bring_forward();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // --- building: each builder makes its part and nothing else; connect_features wires them ---
    // The window's size and the least it shrinks to, each within the screen's room.
    void fit_to_screen();
    // What a window manager's frame takes, at most, on each side of the window (and twice that
    // for the title bar).
    static constexpr int FRAME_ROOM = 24;
    void _apply_style();
    void _build_layout();
    // The title, status line and the three buttons; the notebook with its six tabs.
    QFrame* _build_header(QWidget* parent);
    QTabWidget* _build_notebook(QWidget* parent);
    QWidget* _build_overview_tab();
    QWidget* _build_weather_tab();
    QWidget* _build_quakes_tab();
    QWidget* _build_map_tab();
    QWidget* _build_logs_tab();
    QWidget* _build_settings_tab();
    // F5, Ctrl+F, Alt+1 to Alt+6 and Ctrl+Q, each named in the tooltip of what it does.
    void _build_shortcuts();
    // The links between the owners and the tabs, the tray's, and the window's own.
    void connect_features();

    // --- the window's own life ---
    void _on_close();
    // Ends the program as closing the window does when nothing keeps it in the tray.
    void _quit();
    // A click on the tray icon: hides a window on view, else brings it forward.
    void _toggle_window();
    void _on_tray_presence(bool present);
    // Shown and not minimised: what the tray's first entry and a click on its icon go by.
    bool on_view() const { return isVisible() && !isMinimized(); }

    AppCore* core_ = nullptr;
    Tabs tabs_;
    Header header_;
    Tray* tray_ = nullptr;
    LogsLink* logs_ = nullptr;
    AboutOpener* about_ = nullptr;
    // Whether this run has told that closing the window left the program in the tray.
    bool told_still_running_ = false;
    bool closing_ = false;
};

}  // namespace nimbrel
