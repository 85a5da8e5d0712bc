// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

#include "foundation/records.h"

class QLabel;

namespace nimbrel {

class ConsoleTextView;

// The Weather tab: the latest reading, the actions on it and the raw answer as JSON.
class WeatherTab : public QFrame {
    Q_OBJECT

  public:
    WeatherTab(const std::string& location_label, double lat, double lon,
               QWidget* parent = nullptr);

    // Rewrites every line and the raw view from one result.
    void show_weather(const WeatherSnapshot& snapshot);

  signals:
    void refresh_requested();
    void copy_requested();
    void dump_requested();

  private:
    QFrame* conditions_card(const QString& location);
    QFrame* actions_card();
    QFrame* telemetry_card();

    QLabel* w_loc_;
    QLabel* w_temp_;
    QLabel* w_wind_;
    QLabel* w_code_;
    QLabel* w_fetched_;
    ConsoleTextView* weather_raw_;
};

}  // namespace nimbrel
