// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace nimbrel {

class LogsTab;
class MapTab;
class OverviewTab;
class QuakesTab;
class SettingsTab;
class WeatherTab;

// The window's six tabs and the notebook that holds them, as the links between the owners and
// the tabs know them, and the window itself, which the links' message boxes belong to.
struct Tabs {
    QWidget* window{};
    QTabWidget* notebook{};
    OverviewTab* overview{};
    WeatherTab* weather{};
    QuakesTab* quakes{};
    MapTab* map{};
    LogsTab* logs{};
    SettingsTab* settings{};
};

// The window's header: the status line and its three buttons.
struct Header {
    QLabel* status_line{};
    QPushButton* fetch_all{};
    QPushButton* export_log{};
    QPushButton* clear_log{};
};

}  // namespace nimbrel
