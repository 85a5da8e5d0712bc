// SPDX-License-Identifier: GPL-3.0-or-later
#include "forecast_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/alerts/alert_rules.h"
#include "foundation/text/number_text.h"
#include "foundation/weather/weather_words.h"
#include "qt_text.h"
#include "theme.h"

namespace nimbrel {

namespace {

// A line through the hours' values, broken where one is missing.
QPainterPath line_through(const std::vector<ForecastHour>& hours,
                          const std::function<std::optional<double>(const ForecastHour&)>& value,
                          const std::function<QPointF(std::size_t, double)>& at) {
    // `drawing` tells whether the hour before had a value, so a gap starts a new piece of the
    // path. Values 5, none, 7, 8 give a dot at hour 0 and a line from hour 2 to hour 3.
    QPainterPath path;
    bool drawing = false;
    for (std::size_t i = 0; i < hours.size(); ++i) {
        const std::optional<double> v = value(hours[i]);
        if (!v) {
            drawing = false;
            continue;
        }
        const QPointF point = at(i, *v);
        if (drawing) {
            path.lineTo(point);
        } else {
            path.moveTo(point);
            // A value alone between gaps still shows, as a dot's worth of line.
            path.lineTo(point + QPointF(0.01, 0));
        }
        drawing = true;
    }
    return path;
}

// Qt hands each fill of more than about 96 lines to its thread pool, and on a busy machine the
// hand-over costs more than the fill: many tall rectangles go in lower strips (48 bars: 0.75 ->
// 0.1 ms). Strokes are not worth it: they cost more to rasterise again than to hand over.
template <typename Paint>
void in_strips(QPainter& p, const QRectF& area, Paint paint) {
    constexpr double STRIP = 48;
    // Runs the whole of `paint` once per strip and lets the clip keep that strip's part, so
    // `paint` must draw the same each time. The strips meet without overlapping, so translucent
    // fills aren't laid twice. An area from 30 to 130 takes three passes, starting at 26, 74 and
    // 122.
    for (double top = area.top() - 4; top < area.bottom() + 4; top += STRIP) {
        p.save();
        // Intersecting keeps a clip the caller has already set.
        p.setClipRect(QRectF(area.left() - 4, top, area.width() + 8, STRIP), Qt::IntersectClip);
        paint();
        p.restore();
    }
}

}  // namespace

ForecastChart::ForecastChart(QWidget* parent) : ChartWidget("Next 48 Hours", {720, 190}, parent) {}

// hours_ is a copy of the hours shown, and the indices the other methods use count from its first.
// Days, zone and UTC offset are still read from forecast_, so both have to be replaced together.
void ForecastChart::set_forecast(const Forecast& forecast, TimePoint now) {
    forecast_ = forecast;
    now_ = now;
    const std::size_t first = first_hour_from(forecast_, now);
    // Near the forecast's end fewer than HOURS_SHOWN remain. `first` must not exceed the number of
    // hours, or the range below would run backwards.
    const std::size_t last = std::min(forecast_.hours.size(), first + HOURS_SHOWN);
    hours_.assign(forecast_.hours.begin() + static_cast<std::ptrdiff_t>(first),
                  forecast_.hours.begin() + static_cast<std::ptrdiff_t>(last));
    fit_scales();
}

void ForecastChart::fit_scales() {
    TemperatureSpan span{units_.temperature};
    // Starting from the alert level keeps the top passed to rescale at or above it, even when the
    // hours are calm. Wind stays in km/h here, whatever unit is shown.
    double wind = WIND_ALERT_KMH;
    for (const ForecastHour& h : hours_) {
        span.take(h.temperature_c);
        for (const auto& v : {h.wind_kmh, h.gusts_kmh})
            if (v) wind = std::max(wind, *v);
    }
    rescale(span.low, span.high, wind);
}

// Gives the middle of the hour's slot: 48 hours over 480 pixels take 10 each, so hour 0 lies 5
// pixels from the left edge and hour 47 lies 475. The minimum of 1 avoids dividing by zero without
// hours.
double ForecastChart::hour_x(std::size_t i) const {
    const QRectF area = plot();
    const double step = area.width() / static_cast<double>(std::max<std::size_t>(hours_.size(), 1));
    return area.left() + step * (static_cast<double>(i) + 0.5);
}

// Finds the slot a point falls in, the reverse of hour_x: with 48 hours over 480 pixels, 25 pixels
// from the left gives 2.5 and so hour 2.
std::optional<std::size_t> ForecastChart::hour_at(QPointF pos) const {
    const QRectF area = plot();
    if (hours_.empty() || !area.contains(pos)) return std::nullopt;
    const auto i = static_cast<std::size_t>((pos.x() - area.left()) / area.width() *
                                            static_cast<double>(hours_.size()));
    // QRectF counts its right edge as inside, where the division gives the number of hours, one
    // past the last index.
    return std::min(i, hours_.size() - 1);
}

// A missing figure reads "--", while a missing weather code leaves its line out. An index out of
// range throws, so pass one from hour_at.
QString ForecastChart::hour_text(std::size_t i) const {
    const ForecastHour& h = hours_.at(i);
    const auto local_day = std::chrono::floor<std::chrono::days>(h.time_utc + forecast_.utc_offset);
    std::string text = weekday_short(local_day) + " " + local_clock(forecast_, h.time_utc);
    const std::string degrees = std::string(" ").append(temperature_sign(units_.temperature));
    text.append("\n").append(
        h.temperature_c ? temperature_figure(*h.temperature_c, units_.temperature, 1) + degrees
                        : std::string("--"));
    text += "\nPrecipitation " +
            (h.precipitation_probability ? fixed(*h.precipitation_probability, 0) + " %"
                                         : std::string("--")) +
            ", " +
            (h.precipitation_mm ? precipitation_text(*h.precipitation_mm, units_.precipitation)
                                : std::string("--"));
    const auto wind = [this](const std::optional<double>& kmh) {
        return kmh ? wind_text(*kmh, units_.wind, 1) : std::string("--");
    };
    text += "\nWind " + wind(h.wind_kmh) + ", gusts " + wind(h.gusts_kmh);
    if (h.weather_code) text.append("\n").append(weather_words(*h.weather_code));
    return qtext(text);
}

QString ForecastChart::tip_at(QPoint pos) const {
    const std::optional<std::size_t> hour = hour_at(pos);
    return hour ? hour_text(*hour) : QString();
}

// The order is the stacking: night shading lies under the bars, and the lines come over both. The
// methods below divide by the number of hours or read the first one, so they rely on paint_ground
// stopping an empty chart here.
void ForecastChart::paint_chart(QPainter& p) const {
    if (!paint_ground(p, !hours_.empty(), "No forecast yet")) return;
    const QRectF area = plot();
    paint_nights(p, area);
    paint_bars(p, area);
    paint_scales(p, area);
    paint_lines(p, area);
    paint_hours(p, area);
}

void ForecastChart::paint_nights(QPainter& p, const QRectF& area) const {
    // An hour is night when its middle is after its day's sunset or before its sunrise; a run
    // of night hours is one rectangle, and all of them one fill.
    const double step = area.width() / static_cast<double>(hours_.size());
    const auto is_night = [this](const ForecastHour& h) {
        const TimePoint t = h.time_utc + std::chrono::minutes(30);
        // The day is looked up by the local date of the hour's middle: at an offset of +2 hours,
        // the hour from 22:00 UTC has its middle at 00:30 local time and belongs to the next day.
        const auto local_day = std::chrono::floor<std::chrono::days>(t + forecast_.utc_offset);
        const auto day = std::find_if(forecast_.days.begin(), forecast_.days.end(),
                                      [&](const ForecastDay& d) { return d.date == local_day; });
        // Without that day, or without its sunrise or sunset, the hour is left unshaded.
        if (day == forecast_.days.end() || !day->sunrise_utc || !day->sunset_utc) return false;
        return t < *day->sunrise_utc || t >= *day->sunset_utc;
    };
    QPainterPath nights;
    // Both paths through the body move `i` on, so the loop header doesn't.
    for (std::size_t i = 0; i < hours_.size();) {
        if (!is_night(hours_[i])) {
            ++i;
            continue;
        }
        const std::size_t first = i;
        while (i < hours_.size() && is_night(hours_[i])) ++i;
        // `i` is now one past the run: hours 5 to 12 leave it at 13, a rectangle eight slots wide.
        nights.addRect(QRectF(area.left() + step * static_cast<double>(first), area.top(),
                              step * static_cast<double>(i - first), area.height()));
    }
    p.fillPath(nights, with_alpha(C_BG, 150));
}

void ForecastChart::paint_bars(QPainter& p, const QRectF& area) const {
    const double step = area.width() / static_cast<double>(hours_.size());
    const double bar = std::max(1.0, step * 0.7);
    // A chance of 40 in a plot 150 pixels high stands 60 pixels tall. A missing chance counts as
    // 0, which puts an amount without a bar near the bottom line.
    const auto top_of = [&](const ForecastHour& h) {
        return area.bottom() - area.height() *
                                   std::clamp(h.precipitation_probability.value_or(0), 0.0, 100.0) /
                                   100.0;
    };
    std::vector<QRectF> bars;
    for (std::size_t i = 0; i < hours_.size(); ++i) {
        if (!hours_[i].precipitation_probability) continue;
        const double top = top_of(hours_[i]);
        bars.emplace_back(hour_x(i) - bar / 2, top, bar, area.bottom() - top);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(with_alpha(C_ACCENT, 70));
    in_strips(p, area, [&] { p.drawRects(bars.data(), static_cast<int>(bars.size())); });
    // The amounts over their bars: each hour's where the figures fit, else the most of each
    // group of hours, over the hour it falls in.
    const QFontMetricsF metrics(p.font());
    // Takes the first group size whose slots hold a figure: with slots of 12 pixels and a figure
    // needing 30, groups of 1 and 2 give 12 and 24, so 3 is taken. When none is wide enough it
    // stays at 12.
    std::size_t group = 1;
    for (std::size_t g : {1, 2, 3, 6, 12}) {
        group = g;
        if (metrics.horizontalAdvance("00.0") + 4 <= step * static_cast<double>(g)) break;
    }
    p.setPen(QColor(C_ACCENT));
    // An amount shows where its figure is not a zero: a tenth of a mm, a hundredth of an inch.
    const int decimals = units_.precipitation == PrecipitationUnit::Inches ? 2 : 1;
    // Half of the last decimal shown: 0.05 mm or 0.005 inches, below which the figure would round
    // to zero.
    const double least = 0.5 * std::pow(10.0, -decimals);
    // Reads the amount without checking it, so callers must first know that the hour has one.
    const auto amount_of = [this](const ForecastHour& h) {
        return precipitation_in(*h.precipitation_mm, units_.precipitation);
    };
    for (std::size_t start = 0; start < hours_.size(); start += group) {
        std::optional<std::size_t> most;
        for (std::size_t i = start; i < std::min(start + group, hours_.size()); ++i)
            if (hours_[i].precipitation_mm && amount_of(hours_[i]) >= least &&
                (!most || *hours_[i].precipitation_mm > *hours_[*most].precipitation_mm))
                most = i;
        if (!most) continue;
        const QString amount = qtext(fixed(amount_of(hours_[*most]), decimals));
        // Two pixels above the bar, but lowered where needed so that the figure over a very tall
        // bar stays inside the plot.
        const double y = std::max(area.top() + metrics.ascent(), top_of(hours_[*most]) - 2);
        p.drawText(QPointF(hour_x(*most) - metrics.horizontalAdvance(amount) / 2, y), amount);
    }
}

void ForecastChart::paint_scales(QPainter& p, const QRectF& area) const {
    paint_chart_scales(p, area, scales_, LEFT);
    const QFontMetricsF metrics(p.font());
    // How far below a line's middle the baseline goes for text to look centred on it.
    const double middle = metrics.ascent() / 2 - 1;

    // The legend above the plot.
    const double y = TOP / 2;
    // Each key starts at the x where the one before ended, so longer unit names push the later
    // keys to the right.
    double x = paint_legend_key(p, area.left(), y, QPen(QColor(C_ACCENT_2), 2),
                                qtext(temperature_sign(units_.temperature)));
    p.fillRect(QRectF(x, y - 5, 12, 10), with_alpha(C_ACCENT, 110));
    p.setPen(QColor(C_FG));
    const QString rain = "Rain % (" + qtext(precipitation_sign(units_.precipitation)) + ")";
    p.drawText(QPointF(x + 18, y + middle), rain);
    // Steps over the swatch and its gap, the text, and another gap before the next key.
    x += 18 + metrics.horizontalAdvance(rain) + 18;
    x = paint_legend_key(p, x, y, QPen(QColor(C_GOOD), 2), "Wind " + qtext(wind_sign(units_.wind)));
    paint_legend_key(p, x, y, QPen(with_alpha(C_GOOD, 130), 2), "Gusts");
    paint_zone(p, area, forecast_.timezone_abbreviation);
}

void ForecastChart::paint_lines(QPainter& p, const QRectF& area) const {
    begin_lines(p, area);
    // Temperatures are converted to the shown unit before they are placed, as the span in
    // fit_scales was made for that unit; wind goes to its scale in km/h.
    const auto t_at = [&](std::size_t i, double celsius) {
        const double t = temperature_in(celsius, units_.temperature);
        return QPointF(hour_x(i), scales_.temperature_y(area, t));
    };
    const auto w_at = [&](std::size_t i, double kmh) {
        return QPointF(hour_x(i), scales_.wind_y(area, kmh));
    };
    const QPainterPath gusts = line_through(
        hours_, [](const ForecastHour& h) { return h.gusts_kmh; }, w_at);
    const QPainterPath wind = line_through(
        hours_, [](const ForecastHour& h) { return h.wind_kmh; }, w_at);
    const QPainterPath temperature = line_through(
        hours_, [](const ForecastHour& h) { return h.temperature_c; }, t_at);
    draw_wind(p, gusts, wind);
    draw_temperature(p, temperature);
    // Pairs with begin_lines, as nothing in this method saves the painter.
    p.restore();
}

void ForecastChart::paint_hours(QPainter& p, const QRectF& area) const {
    const QFontMetricsF metrics(p.font());
    const double step = area.width() / static_cast<double>(hours_.size());
    // A label every few hours, as many as fit.
    int every = 1;
    // Tries 1, 3, 6, 12 and 24 hours, which divide a day evenly. With slots of 12 pixels and a
    // label needing 40, 1 and 3 give 12 and 36, so 6 is taken.
    while (every < 24 && metrics.horizontalAdvance("00:00") + 8 > step * every)
        every *= every == 1 ? 3 : 2;
    for (std::size_t i = 0; i < hours_.size(); ++i) {
        const TimePoint t = hours_[i].time_utc;
        const auto local = std::chrono::floor<std::chrono::minutes>(t + forecast_.utc_offset);
        const auto local_day = std::chrono::floor<std::chrono::days>(local);
        const long hour = std::chrono::duration_cast<std::chrono::hours>(local - local_day).count();
        const double x = hour_x(i);
        if (hour == 0) {
            // Midnight: the new day's name under the hours.
            p.setPen(with_alpha(C_MUTED, 120));
            // x is the middle of the slot, so half a step back is where the hour begins.
            p.drawLine(QPointF(x - step / 2, area.top()), QPointF(x - step / 2, area.bottom()));
            p.setPen(QColor(C_FG));
            p.drawText(QPointF(x - step / 2 + 3, area.bottom() + 4 + 2 * metrics.ascent()),
                       qtext(weekday_short(local_day)));
        }
        // Goes by the local clock and not by the index, so a spacing of 6 labels 00, 06, 12 and 18
        // whichever hour comes first.
        if (hour % every != 0) continue;
        const QString text = qtext(local_hour(forecast_, t));
        p.setPen(QColor(C_MUTED));
        p.drawText(
            QPointF(x - metrics.horizontalAdvance(text) / 2, area.bottom() + 2 + metrics.ascent()),
            text);
    }
    // The hour under way.
    const double into =
        std::chrono::duration<double>(now_ - hours_.front().time_utc).count() / 3600.0;
    // Drawn when `now_` lies within the first hour shown: 20 minutes into it, with slots of 12
    // pixels, the line stands 4 pixels from the left edge. When the first hour is still to come
    // `into` is negative, and there is no line.
    if (into >= 0 && into < 1) {
        const double x = area.left() + step * into;
        p.setPen(QPen(QColor(C_FG), 1.5));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        p.drawText(QPointF(x + 3, area.top() + metrics.ascent()), "now");
    }
}

}  // namespace nimbrel
