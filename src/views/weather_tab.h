// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QFrame>

#include "foundation/records.h"
#include "foundation/warnings/official_warning.h"
#include "foundation/weather/air_quality.h"
#include "foundation/weather/forecast.h"
#include "foundation/weather/past_days.h"

class QComboBox;
class QLabel;

namespace nimbrel {

class AirPanel;
class HistoryChart;
class ConsoleTextView;
class WarningsPanel;
class DayColumn;
class ForecastChart;

// What the Weather tab shows of a place, each on cards of its own.
enum class WeatherPart { Reading, Forecast, Warnings, Air };

// The Weather tab: the latest reading, the actions on it, the hours and days ahead, the official
// warnings and the air at the place, the past days and the raw answer as JSON, on a page that
// scrolls when the window is too small for them.
class WeatherTab : public QFrame {
    Q_OBJECT

  public:
    WeatherTab(const std::string& location_label, double lat, double lon,
               QWidget* parent = nullptr);

    // Rewrites every line and the raw view from one result.
    void show_weather(const WeatherSnapshot& snapshot);
    // The forecast cards: the last good forecast (none yet), why the newest fetch failed (empty
    // when it did not) and the wind warning (empty: none), as of `now`.
    void show_forecast(const Forecast* forecast, const std::string& failure,
                       const std::string& wind_warning, TimePoint now);
    // The units of the forecast's chart and days (the lines of the reading keep theirs); the
    // forecast shown next follows them.
    void set_units(const Units& units);
    // The places the cards may show (the watched one first) and the one they show; the chooser
    // is offered only while there is more than one.
    void show_place_choices(const QStringList& labels, int current);

    // "Warnings from ...": the sources the warnings of the place come from, where named.
    void show_warning_sources(const std::string& sources);
    // The official warnings' card: its first line and the warnings in force.
    void show_warnings(const std::string& status, bool status_warns,
                       const std::vector<OfficialWarning>& in_force);
    WarningsPanel* warnings_panel() const { return warnings_; }
    // The air's card: the last good reading, why the newest fetch failed, the warning.
    void show_air(const AirQuality* air, const std::string& failure, const std::string& warning,
                  TimePoint now);

    // Marks the part's cards as showing what the archive last knew, fetched at `as_of`; none:
    // they show this run's answer (or nothing yet).
    void show_as_of(WeatherPart part, const std::optional<TimePoint>& as_of);

    // The past days at the place from the archive, and the line that holds now against yesterday
    // (empty: none), in the units chosen.
    void show_past_days(const PastDays& past, const std::string& than_yesterday);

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
    // A card of one panel (the warnings', the air's), made by `make` in the card's body.
    QFrame* panel_card(const QString& title, WeatherPart part, const char* note_name,
                       const std::function<QWidget*(QWidget* body)>& make, const char* panel_name);
    // The note on a card that marks the part as not current.
    void add_note(QFrame* card, WeatherPart part, const char* name);
    QFrame* past_card();

    QComboBox* place_choice_ = nullptr;
    QLabel* place_caption_ = nullptr;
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
    HistoryChart* past_chart_ = nullptr;
    QLabel* past_status_ = nullptr;
    QLabel* past_yesterday_ = nullptr;
    // The clocks of the place shown, as its forecast last told them.
    std::chrono::seconds shown_offset_{0};
    std::string shown_zone_;
    // The cards' notes of what is not current, by the part they mark: the reading's two, the
    // forecast's two, the warnings' and the air's.
    std::array<std::vector<QLabel*>, 4> notes_;
    Units units_;
};

}  // namespace nimbrel
