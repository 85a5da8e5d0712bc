// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <chrono>
#include <vector>

#include "foundation/weather/air_quality.h"
#include "hover_tip_widget.h"

namespace nimbrel {

const char* aqi_color(AqiCategory category);
const char* uv_color(UvCategory category);

// The hours ahead as two rows of bars: the US air-quality index above, the UV index below, each
// bar in its category's colour; the hour under way is marked. Below them the hours of the
// place's clock every six hours with its zone, and a key to the index's bands; an hour's values
// on hover.
class AirStrip : public HoverTipWidget {
    Q_OBJECT

  public:
    explicit AirStrip(QWidget* parent = nullptr);

    // The hours, and the place's clock they are told in (its offset from UTC and its name).
    void set_hours(std::vector<AirHour> hours, TimePoint now, std::chrono::seconds utc_offset = {},
                   const std::string& zone = "UTC");

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    QString tip_at(QPoint pos) const override;

  private:
    // The bars' area, above the hours and the key.
    QRectF bars() const;
    void paint_hours(QPainter& p, const QRectF& area) const;
    void paint_key(QPainter& p) const;
    int line_height() const;

    std::vector<AirHour> hours_;
    TimePoint now_{};
    std::chrono::seconds utc_offset_{0};
    QString zone_ = "UTC";
};

}  // namespace nimbrel
