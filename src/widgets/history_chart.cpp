// SPDX-License-Identifier: GPL-3.0-or-later
#include "history_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "foundation/alerts/alert_rules.h"
#include "foundation/text/number_text.h"
#include "foundation/weather/forecast.h"
#include "qt_text.h"
#include "theme.h"

namespace nimbrel {

namespace {

// Forecast hours further apart than this are not joined.
constexpr std::chrono::hours HOURS_GAP{2};

// A line through timed values, broken where one is missing or the next is more than `gap` away.
template <typename Item, typename Value, typename At>
QPainterPath line_through(const std::vector<Item>& items, Value value, At at,
                          std::chrono::minutes gap, TimePoint Item::*time) {
    QPainterPath path;
    std::optional<TimePoint> last;
    for (const Item& item : items) {
        const std::optional<double> v = value(item);
        // Resetting `last` makes the next value start a new piece, so a missing value leaves a
        // hole instead of being bridged.
        if (!v) {
            last.reset();
            continue;
        }
        const QPointF point = at(item.*time, *v);
        // The limit is inclusive: with a gap of two hours, points at 10:00 and 12:00 are joined,
        // points at 10:00 and 13:00 are not. The items must come in time order, since a step back
        // gives a negative difference and would be joined.
        if (last && item.*time - *last <= gap) {
            path.lineTo(point);
        } else {
            path.moveTo(point);
            path.lineTo(point + QPointF(0.01, 0));  // a reading alone still shows
        }
        last = item.*time;
    }
    return path;
}

}  // namespace

HistoryChart::HistoryChart(QWidget* parent) : ChartWidget("Past 7 Days", {1100, 190}, parent) {}

void HistoryChart::set_past(PastDays past, std::chrono::seconds offset, std::string zone) {
    past_ = std::move(past);
    offset_ = offset;
    zone_ = std::move(zone);
    // The scales depend on the values just stored, so they are fitted again before the next
    // painting uses them.
    fit_scales();
}

// Counts by the same rule line_through() uses to start a new piece: a value after a missing one,
// or one more than READING_GAP after the last. Value, missing, value gives 2; no values at all
// gives 0. A change to either rule must be made in both.
std::size_t HistoryChart::reading_runs() const {
    std::size_t runs = 0;
    std::optional<TimePoint> last;
    for (const PastReading& r : past_.readings) {
        if (!r.temperature_c) {
            last.reset();
            continue;
        }
        if (!last || r.time - *last > READING_GAP) ++runs;
        last = r.time;
    }
    return runs;
}

void HistoryChart::fit_scales() {
    TemperatureSpan span{units_.temperature};
    // Starting from the alert level keeps it on the right scale even in calm weeks; readings and
    // gusts can only raise the top. Wind stays in km/h here, while the temperature span is built
    // for the unit shown.
    double wind = WIND_ALERT_KMH;
    for (const PastReading& r : past_.readings) {
        span.take(r.temperature_c);
        if (r.windspeed_kmh) wind = std::max(wind, *r.windspeed_kmh);
    }
    for (const PastForecastHour& h : past_.day_before) span.take(h.temperature_c);
    for (const PastForecastHour& h : past_.last_forecast)
        if (h.gusts_kmh) wind = std::max(wind, *h.gusts_kmh);
    rescale(span.low, span.high, wind);
}

// Maps time linearly, with `from` on the left edge and `to` on the right; halfway through the span
// falls in the middle. Nothing is clamped, so a time outside the span lands outside the plot.
double HistoryChart::time_x(TimePoint t) const {
    const QRectF area = plot();
    const double span = std::chrono::duration<double>(past_.to - past_.from).count();
    // A zero or reversed span would divide by zero or mirror the chart, so all times go to the
    // left edge.
    if (span <= 0) return area.left();
    return area.left() +
           area.width() * std::chrono::duration<double>(t - past_.from).count() / span;
}

double HistoryChart::temperature_y(double celsius) const {
    // Converted first because the left scale is in the unit shown; wind_y() passes km/h straight
    // through, matching fit_scales().
    return scales_.temperature_y(plot(), temperature_in(celsius, units_.temperature));
}

double HistoryChart::wind_y(double kmh) const {
    return scales_.wind_y(plot(), kmh);
}

QString HistoryChart::tip_at(QPoint pos) const {
    // With no readings turned away here, `nearest` is certain to be set after the loop.
    if (past_.readings.empty() || !plot().contains(pos)) return {};
    // The reading nearest the pointer, if one is within an hour of it.
    const PastReading* nearest = nullptr;
    double best = 0;
    for (const PastReading& r : past_.readings) {
        const double d = std::abs(time_x(r.time) - pos.x());
        if (nearest == nullptr || d < best) {
            nearest = &r;
            best = d;
        }
    }
    // An hour's width in pixels, with a floor of 4 below so that a narrow chart can still be
    // hovered: 168 hours over 1000 pixels give about 6, over 500 about 3, which becomes 4.
    const double hour_px = time_x(past_.from + std::chrono::hours(1)) - time_x(past_.from);
    if (best > std::max(hour_px, 4.0)) return {};
    // The offset is added before rounding down to the day: 23:30 UTC at two hours ahead is 01:30,
    // so the next day's name is shown.
    const auto local_day = std::chrono::floor<std::chrono::days>(nearest->time + offset_);
    std::string text = weekday_short(local_day) + " " + local_clock(offset_, zone_, nearest->time);
    const std::string degrees = std::string(" ").append(temperature_sign(units_.temperature));
    text.append("\n").append(
        nearest->temperature_c
            ? temperature_figure(*nearest->temperature_c, units_.temperature, 1) + degrees
            : std::string("--"));
    text += ", wind " + (nearest->windspeed_kmh ? wind_text(*nearest->windspeed_kmh, units_.wind, 1)
                                                : std::string("--"));
    // Forecasts are looked up by the exact start of the hour, so a reading at 14:50 takes the
    // entry for 14:00, not 15:00.
    const TimePoint hour = std::chrono::floor<std::chrono::hours>(nearest->time);
    const auto at_hour = [hour](const std::vector<PastForecastHour>& hours) {
        const auto it = std::ranges::find(hours, hour, &PastForecastHour::hour);
        return it != hours.end() ? &*it : nullptr;
    };
    // A forecast without an entry or value for the hour drops its line, whereas a value missing
    // from the reading itself shows as "--".
    if (const PastForecastHour* before = at_hour(past_.day_before); before && before->temperature_c)
        text += "\nForecast a day before: " +
                temperature_figure(*before->temperature_c, units_.temperature, 1) + degrees;
    if (const PastForecastHour* last = at_hour(past_.last_forecast); last && last->gusts_kmh)
        text += "\nGusts " + wind_text(*last->gusts_kmh, units_.wind, 1) + " (forecast)";
    return qtext(text);
}

void HistoryChart::paint_chart(QPainter& p) const {
    if (!paint_ground(p, !past_.readings.empty(), "No readings kept yet")) return;
    const QRectF area = plot();
    // Needs at least one reading, as it takes the first and the last. It goes before the scales
    // and lines so that the shading lies beneath them.
    paint_gaps(p, area);
    paint_scales(p, area);
    paint_lines(p, area);
    paint_days(p, area);
}

void HistoryChart::paint_gaps(QPainter& p, const QRectF& area) const {
    // Where no reading came: before the first, between two far apart, after the last.
    QPainterPath gaps;
    // The strict comparison complements the inclusive one in line_through(): shading appears just
    // where distance in time breaks the line. A reading whose value is missing breaks the line
    // too, but is not shaded.
    const auto gap = [&](TimePoint a, TimePoint b) {
        if (b - a > READING_GAP)
            gaps.addRect(QRectF(QPointF(time_x(a), area.top()), QPointF(time_x(b), area.bottom())));
    };
    gap(past_.from, past_.readings.front().time);
    for (std::size_t i = 1; i < past_.readings.size(); ++i)
        gap(past_.readings[i - 1].time, past_.readings[i].time);
    gap(past_.readings.back().time, past_.to);
    p.fillPath(gaps, with_alpha(C_BG, 150));
}

void HistoryChart::paint_scales(QPainter& p, const QRectF& area) const {
    paint_chart_scales(p, area, scales_, LEFT);
    const double y = TOP / 2;
    // Each key returns where the next one starts. The pen of the day-before key repeats the one in
    // paint_lines(), so the two must change together.
    double x = paint_legend_key(p, area.left(), y, QPen(QColor(C_ACCENT_2), 2),
                                qtext(temperature_sign(units_.temperature)));
    x = paint_legend_key(p, x, y, QPen(with_alpha(C_ACCENT_2, 110), 1.2), "Forecast a day before");
    x = paint_legend_key(p, x, y, QPen(QColor(C_GOOD), 2), "Wind " + qtext(wind_sign(units_.wind)));
    paint_legend_key(p, x, y, QPen(with_alpha(C_GOOD, 130), 1), "Gusts (forecast)");
    paint_zone(p, area, zone_);
}

void HistoryChart::paint_lines(QPainter& p, const QRectF& area) const {
    // The restore() at the end pairs with this call, so a return added in between would leave the
    // painter's state unbalanced.
    begin_lines(p, area);
    const auto t_at = [this](TimePoint t, double c) {
        return QPointF(time_x(t), temperature_y(c));
    };
    const auto w_at = [this](TimePoint t, double kmh) { return QPointF(time_x(t), wind_y(kmh)); };
    const auto hours_gap = std::chrono::duration_cast<std::chrono::minutes>(HOURS_GAP);
    const QPainterPath gusts = line_through(
        past_.last_forecast, [](const PastForecastHour& h) { return h.gusts_kmh; }, w_at, hours_gap,
        &PastForecastHour::hour);
    const QPainterPath day_before = line_through(
        past_.day_before, [](const PastForecastHour& h) { return h.temperature_c; }, t_at,
        hours_gap, &PastForecastHour::hour);
    const QPainterPath wind = line_through(
        past_.readings, [](const PastReading& r) { return r.windspeed_kmh; }, w_at, READING_GAP,
        &PastReading::time);
    const QPainterPath temperature = line_through(
        past_.readings, [](const PastReading& r) { return r.temperature_c; }, t_at, READING_GAP,
        &PastReading::time);
    // Later paths cover earlier ones: wind first, then the faint forecast, with the temperature
    // read on top.
    draw_wind(p, gusts, wind);
    p.setPen(QPen(with_alpha(C_ACCENT_2, 110), 1.2));
    p.drawPath(day_before);
    draw_temperature(p, temperature);
    p.restore();
}

void HistoryChart::paint_days(QPainter& p, const QRectF& area) const {
    const QFontMetricsF metrics(p.font());
    // Each local midnight within the span: a rule, the day's name after it and its hours.
    auto day = std::chrono::floor<std::chrono::days>(past_.from + offset_);
    for (;; day += std::chrono::days(1)) {
        // `day` counts local days, so taking the offset off gives the real instant: at two hours
        // ahead, local midnight is 22:00 UTC the day before.
        const TimePoint midnight = TimePoint(day) - offset_;
        if (midnight > past_.to) break;
        // The first day is rounded down from `from`, so its midnight usually lies before the span;
        // one exactly on either end is still drawn.
        if (midnight < past_.from) continue;
        const double x = time_x(midnight);
        p.setPen(with_alpha(C_MUTED, 120));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        const std::chrono::year_month_day date(day);
        const QString name =
            qtext(weekday_short(day) + " " + std::to_string(static_cast<unsigned>(date.day())));
        p.setPen(QColor(C_FG));
        p.drawText(QPointF(x + 3, area.bottom() + 2 + metrics.ascent()), name);
        const double noon = time_x(midnight + std::chrono::hours(12));
        // Leaves the label out near the right edge, and also for a noon after `to`, which time_x()
        // places beyond the plot.
        if (noon < area.right() - 20) {
            p.setPen(QColor(C_MUTED));
            p.drawText(QPointF(noon - metrics.horizontalAdvance("12:00") / 2,
                               area.bottom() + 4 + 2 * metrics.ascent()),
                       "12:00");
        }
    }
    // Now, at the right end.
    p.setPen(QPen(QColor(C_FG), 1.5));
    const double x = time_x(past_.to);
    p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
}

}  // namespace nimbrel
