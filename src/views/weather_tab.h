// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>

#include <QFrame>

#include "foundation/records.h"
#include "foundation/warnings/official_warning.h"
#include "foundation/weather/air_quality.h"
#include "foundation/weather/forecast.h"

class QComboBox;
class QLabel;

namespace nimbrel {

class AirPanel;
class ConsoleTextView;
class WarningsPanel;
class DayColumn;
class ForecastChart;

// The Weather tab: the latest reading, the actions on it, the hours and days ahead, the official
// warnings and the air at the place, and the raw answer as JSON, on a page that scrolls when the
// window is too small for them.
class WeatherTab : public QFrame {
    Q_OBJECT

  public:
    WeatherTab(const std::string& location_label, double lat, double lon,
               QWidget* parent = nullptr);

    // Rewrites every line and the raw view from one result.
    void show_weather(const WeatherSnapshot& snapshot);
    // The forecast cards: the last good forecast (none yet), why the newest fetch failed (empty
    // when it did not) and the wind warning (empty: none), as of `now`.
    void show_forecast(const std::optional<Forecast>& forecast, const std::string& failure,
                       const std::string& wind_warning, TimePoint now);
    // The units of the forecast's chart and days (the lines of the reading keep theirs); the
    // forecast shown next follows them.
    void set_units(const Units& units);
    // The places the cards may show (the watched one first) and the one they show; the chooser
    // is offered only while there is more than one.
    void show_place_choices(const QStringList& labels, int current);

    // The official warnings' card: its first line and the warnings in force.
    void show_warnings(const std::string& status, bool status_warns,
                       const std::vector<OfficialWarning>& in_force);
    WarningsPanel* warnings_panel() const { return warnings_; }
    // The air's card: the last good reading, why the newest fetch failed, the warning.
    void show_air(const std::optional<AirQuality>& air, const std::string& failure,
                  const std::string& warning, TimePoint now);

  signals:
    void refresh_requested();
    void copy_requested();
    void dump_requested();
    // A place chosen to be shown: 0 is the watched place, 1 the first of the others.
    void place_chosen(int index);

  private:
    QFrame* conditions_card(const QString& location);
    QFrame* actions_card();
    QFrame* telemetry_card();
    QFrame* hours_card();
    QFrame* days_card();
    QFrame* warnings_card();
    QFrame* air_card();

    QComboBox* place_choice_ = nullptr;
    QLabel* w_loc_;
    QLabel* w_temp_;
    QLabel* w_wind_;
    QLabel* w_code_;
    QLabel* w_condition_;
    QLabel* w_fetched_;
    ConsoleTextView* weather_raw_;
    QLabel* fc_status_;
    bool fc_status_warns_ = false;
    QLabel* fc_wind_ahead_;
    ForecastChart* chart_;
    std::array<DayColumn*, 7> days_{};
    WarningsPanel* warnings_ = nullptr;
    AirPanel* air_ = nullptr;
    Units units_;
};

}  // namespace nimbrel
