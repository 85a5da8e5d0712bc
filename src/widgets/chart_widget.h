// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <optional>
#include <string>

#include "chart_scales.h"
#include "foundation/text/units.h"
#include "hover_tip_widget.h"

class QPainterPath;

namespace nimbrel {

// A chart of the temperature and the wind over time, as the weather's two charts are drawn: the
// margins of its scales (temperature left, wind right), legend and time axis, the scales fitted
// to what it shows in the units chosen, and its picture kept between frames until what it shows
// changes.
class ChartWidget : public HoverTipWidget {
    Q_OBJECT

  public:
    // `hint`: the size it asks of its layout.
    ChartWidget(const QString& accessible_name, QSize hint, QWidget* parent);

    // The units of the scales, the legend and the texts; it is drawn anew when they change.
    void set_units(const Units& units);
    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override;

  protected:
    // The margins around the plot: the temperature scale, the wind scale, the legend, the times.
    static constexpr double LEFT = 44;
    static constexpr double RIGHT = 52;
    static constexpr double TOP = 22;
    static constexpr double BOTTOM = 34;

    // The area the values fill, inside the margins.
    QRectF plot() const;
    // Fits the scales to what is shown, in the units chosen (then rescale()).
    virtual void fit_scales() = 0;
    // The scales from the coldest and warmest temperatures shown (in the unit chosen) and the
    // strongest wind in km/h; the picture is drawn anew.
    void rescale(std::optional<double> low, std::optional<double> high, double strongest_kmh);
    virtual void paint_chart(QPainter& p) const = 0;
    // The ground of the chart and the plot; when there is nothing to draw, `nothing` in the plot
    // and false.
    bool paint_ground(QPainter& p, bool anything, const char* nothing) const;
    // Whose clocks the times are in, at the legend's right end.
    void paint_zone(QPainter& p, const QRectF& area, const std::string& zone) const;
    // The painter set for the lines over `area`: smooth, kept within it; restored by the caller.
    static void begin_lines(QPainter& p, const QRectF& area);
    // The wind and its gusts, the gusts thin and pale beside it (a dashed line costs several
    // times a plain one), and the temperature over them.
    static void draw_wind(QPainter& p, const QPainterPath& gusts, const QPainterPath& wind);
    static void draw_temperature(QPainter& p, const QPainterPath& temperature);
    void paintEvent(QPaintEvent* e) override;

    Units units_;
    ChartScales scales_;

  private:
    QSize hint_;
    // The chart as last painted; empty when it must be painted anew.
    QPixmap layer_;
};

// The coldest and warmest of temperatures given in °C, in the unit chosen.
struct TemperatureSpan {
    TemperatureUnit unit;
    std::optional<double> low{};
    std::optional<double> high{};

    void take(const std::optional<double>& celsius);
};

}  // namespace nimbrel
