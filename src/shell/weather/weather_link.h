// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "shell/app/tabs.h"

namespace nimbrel {

class AppCore;
struct OfficialWarning;

// Connects the weather of the places to the tabs that show it: the Overview's weather,
// outlook, warnings and air lines for the watched place; the Weather tab's cards for the place
// it shows (the watched one, or one beside it); the map's areas of the warnings in force; and
// the Weather tab's buttons.
class WeatherLink : public QObject {
    Q_OBJECT

  public:
    WeatherLink(AppCore& core, const Tabs& tabs);

    // Shows the forecast as of now: the chart, the days, the outlook, the wind warning.
    void _show_forecast();
    // The official warnings in force as of now: the Overview's line, the card and the map's areas.
    void _show_warnings();
    // The air as of now: the card and the Overview's line with its warning.
    void _show_air();
    // The Weather tab's cards for the place it shows.
    void _show_weather_tab();
    void _dump_weather_to_preview();
    void _copy_weather_json();
    // Hands the warning's page to the browser, if it is on the service's own host.
    void _open_warning_page(const OfficialWarning& w);

  private:
    void show_reading();
    void show_place_choices();
    void connect_buttons();

    AppCore& core_;
    Tabs tabs_;
};

}  // namespace nimbrel
