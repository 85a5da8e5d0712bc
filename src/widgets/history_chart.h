// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "chart_widget.h"
#include "foundation/weather/past_days.h"

namespace nimbrel {

// The past days at a place as a chart drawn as the forecast's is: the temperature read (left
// scale) with the forecast made a day before each hour as a faint line beside it, the wind read
// and the gusts of the last forecast of each hour (right scale) against the wind-alert level;
// days along the bottom in the place's time. Where the program was not running the lines break
// and the time is shaded. Hovering shows the reading nearest the pointer.
class HistoryChart : public ChartWidget {
    Q_OBJECT

  public:
    explicit HistoryChart(QWidget* parent = nullptr);

    // The days to show, with the clocks of the place (`offset` from UTC, named `zone`).
    void set_past(PastDays past, std::chrono::seconds offset, std::string zone);

    // The pieces the readings' temperature line is drawn in: one more than its gaps.
    std::size_t reading_runs() const;
    // Where a time and a temperature (°C) are drawn, in widget coordinates; for tests.
    double time_x(TimePoint t) const;
    double temperature_y(double celsius) const;

  protected:
    QString tip_at(QPoint pos) const override;
    void fit_scales() override;
    void paint_chart(QPainter& p) const override;

  private:
    double wind_y(double kmh) const;
    void paint_gaps(QPainter& p, const QRectF& area) const;
    void paint_scales(QPainter& p, const QRectF& area) const;
    void paint_lines(QPainter& p, const QRectF& area) const;
    void paint_days(QPainter& p, const QRectF& area) const;

    PastDays past_;
    std::chrono::seconds offset_{0};
    std::string zone_;
};

}  // namespace nimbrel
