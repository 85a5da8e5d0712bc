// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

#include "foundation/weather/air_quality.h"

namespace nimbrel {

const char* aqi_color(AqiCategory category);
const char* uv_color(UvCategory category);

// The hours ahead as two rows of bars: the US air-quality index above, the UV index below, each
// bar in its category's colour; the hour under way is marked.
class AirStrip : public QWidget {
    Q_OBJECT

  public:
    explicit AirStrip(QWidget* parent = nullptr);

    void set_hours(std::vector<AirHour> hours, TimePoint now);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    std::vector<AirHour> hours_;
    TimePoint now_{};
};

}  // namespace nimbrel
