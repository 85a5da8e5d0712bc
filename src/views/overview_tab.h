// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <vector>

#include "foundation/records.h"

class QLabel;
class QPlainTextEdit;

namespace nimbrel {

class ConsoleTextView;
class PlacesCard;
class WrappingLabel;

// The first tab: the situation summary, the operations clock and the live feed preview.
class OverviewTab : public QFrame {
    Q_OBJECT

  public:
    explicit OverviewTab(const QString& location_label, QWidget* parent = nullptr);

    // The location and weather lines, from the latest weather result.
    void show_weather(const WeatherSnapshot& snapshot);
    // The earthquake line, from the latest feed (newest event first).
    void show_quakes(const std::vector<QuakeEvent>& events);
    // The ALERTS line: the joined alert texts, or none when empty.
    void show_alerts(const QString& alerts);
    // The ALERTS line while nothing is known, saying why, in a neutral colour.
    void show_alerts_unknown(const QString& why);
    void show_clock(const QString& utc, const QString& uptime);
    // The forecast's outlook for the next day, and its wind warning (empty: none).
    void show_outlook(const std::string& outlook, const std::string& wind_warning);
    // The line of the strongest shaking expected at the place, under the earthquakes' line.
    void show_shaking(const std::string& line);
    // The shaking alert's line under the ALERTS line; empty: it does not hold.
    void show_shaking_alert(const std::string& line);
    // The official warnings' line under the ALERTS line, in `color`.
    void show_warnings(const std::string& line, const char* color);
    // The air's line, and its warning for the hours ahead (empty: none).
    void show_air(const std::string& line, const std::string& warning);

    // The line that says which parts of the summary show what the archive last knew, and as of
    // when; empty: every part is this run's.
    void show_as_of(const std::string& line);

    void append_preview(const QString& line);
    // Appends "[{time}] {tag}: {message}", stamped now, as one line.
    void _append_preview(const std::string& tag, const std::string& message);
    // Replaces the whole preview and shows its first line.
    void replace_preview(const QString& text);

    // The Places card, shown while places stand beside the watched one.
    PlacesCard* places_card() const { return places_; }

  private:
    QFrame* summary_card(const QString& location_label);
    QFrame* side_column();
    QFrame* preview_card();

    QLabel* ov_loc_;
    WrappingLabel* ov_as_of_;
    QLabel* ov_weather_;
    WrappingLabel* ov_quakes_;
    WrappingLabel* ov_shaking_;
    QLabel* ov_outlook_;
    QLabel* ov_wind_ahead_;
    WrappingLabel* ov_alert_;
    WrappingLabel* ov_shaking_alert_;
    std::string shaking_alert_text_;
    WrappingLabel* ov_warnings_;
    const char* warnings_color_ = nullptr;
    QLabel* ov_air_;
    QLabel* ov_air_ahead_;
    PlacesCard* places_ = nullptr;
    QLabel* clock_utc_;
    QLabel* clock_uptime_;
    ConsoleTextView* preview_;
    enum class LineTone { Clear, Alert, Unknown };
    LineTone alert_tone_ = LineTone::Clear;
};

}  // namespace nimbrel
