// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
    QWidget* window = nullptr;
    QTabWidget* notebook = nullptr;
    OverviewTab* overview = nullptr;
    WeatherTab* weather = nullptr;
    QuakesTab* quakes = nullptr;
    MapTab* map = nullptr;
    LogsTab* logs = nullptr;
    SettingsTab* settings = nullptr;
};

}  // namespace nimbrel
