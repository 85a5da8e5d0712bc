// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

#include "foundation/weather/forecast.h"

namespace nimbrel {

// One day of the forecast as a column: weekday, a drawn symbol of its weather, the weather in
// words, high and low, precipitation and its chance, the strongest gust (in the warning colour
// from the wind-alert level on). A screen reader hears the same in words.
class DayColumn : public QWidget {
    Q_OBJECT

  public:
    explicit DayColumn(QWidget* parent = nullptr);

    void set_day(const std::optional<ForecastDay>& day);
    // The units of its figures (and of what a screen reader hears); it repaints when they change.
    void set_units(const Units& units);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    std::optional<ForecastDay> day_;
    Units units_;
};

}  // namespace nimbrel
