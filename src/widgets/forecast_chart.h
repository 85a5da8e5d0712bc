// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <vector>

#include "chart_widget.h"
#include "foundation/weather/forecast.h"

namespace nimbrel {

// The hours ahead as a chart for the dark theme: temperature as a line (left scale), the chance
// of precipitation as bars with the amount above them where there is any, wind and gusts as a
// second pair of lines (right scale) against the wind-alert level; hours along the bottom in the
// place's time, the hour under way marked, nights shaded. A missing value leaves a gap. Hovering
// an hour shows its values.
class ForecastChart : public ChartWidget {
    Q_OBJECT

  public:
    static constexpr std::size_t HOURS_SHOWN = 48;

    explicit ForecastChart(QWidget* parent = nullptr);

    // Shows the hours from the one under way at `now`; an empty forecast shows the frame only.
    void set_forecast(const Forecast& forecast, TimePoint now);
    std::size_t hours_shown() const { return hours_.size(); }
    // The hour drawn under a point, if any; for tooltips and tests.
    std::optional<std::size_t> hour_at(QPointF pos) const;
    // Where the hour's column is centred, in widget coordinates.
    double hour_x(std::size_t i) const;
    QString hour_text(std::size_t i) const;

  protected:
    QString tip_at(QPoint pos) const override;
    // The scales from the hours shown, in the units chosen.
    void fit_scales() override;
    void paint_chart(QPainter& p) const override;

  private:
    void paint_nights(QPainter& p, const QRectF& area) const;
    void paint_bars(QPainter& p, const QRectF& area) const;
    void paint_scales(QPainter& p, const QRectF& area) const;
    void paint_lines(QPainter& p, const QRectF& area) const;
    void paint_hours(QPainter& p, const QRectF& area) const;

    Forecast forecast_;  // its hours and days; the hours shown are a copy of the next ones
    std::vector<ForecastHour> hours_;
    TimePoint now_{};
};

}  // namespace nimbrel
