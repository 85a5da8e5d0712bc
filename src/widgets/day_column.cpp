// SPDX-License-Identifier: GPL-3.0-or-later
#include "day_column.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "foundation/alerts/alert_rules.h"
#include "foundation/text/number_text.h"
#include "foundation/weather/weather_words.h"
#include "qt_text.h"
#include "theme.h"
#include "weather_symbol.h"

namespace nimbrel {

namespace {

// Paints one forecast day as a stack of centred rows on a rounded panel. set_day and set_units
// store their values, refresh the tool tip and the screen reader's text, and ask for a repaint;
// paintEvent then works from the stored values alone. The row count appears both in
// minimumSizeHint and in paintEvent's content height, so a row added to one must be added to the
// other.
constexpr int SYMBOL = 32;

// A 10 point font becomes 8.5. This needs a font sized in points, as Qt reports -1 for one sized
// in pixels.
QFont small_font() {
    QFont font = FONT_UI.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// Dashes keep a missing value apart from a real 0.
QString whole_or_dashes(const std::optional<double>& v) {
    return v ? qtext(rounded_whole(*v)) : QString("--");
}

QString degrees_or_dashes(const std::optional<double>& celsius, TemperatureUnit unit) {
    return celsius ? qtext(temperature_figure(*celsius, unit)) : QString("--");
}

}  // namespace

DayColumn::DayColumn(QWidget* parent) : QWidget(parent) {
    setAccessibleName("Day");
    set_day(std::nullopt);
}

QSize DayColumn::sizeHint() const {
    return minimumSizeHint() + QSize(16, 0);
}

QSize DayColumn::minimumSizeHint() const {
    // Seven fit beside the chart at the window's smallest size; the words wrap to fit.
    const QFontMetrics metrics(FONT_UI_B.font());
    const QFontMetrics small(small_font());
    // The height is what paintEvent stacks: the symbol, five text rows and two small lines, plus
    // its 10 pixels of gaps and the frame's inset of 2 above and below.
    return {metrics.horizontalAdvance("27.9 mm") + 8,
            SYMBOL + 5 * metrics.height() + 2 * small.height() + 14};
}

void DayColumn::set_units(const Units& units) {
    if (units == units_) return;
    units_ = units;
    // Rebuilds the summary, whose figures carry units. The argument is day_ itself, so set_day
    // must not clear day_ before reading it.
    set_day(day_);
}

void DayColumn::set_day(const std::optional<ForecastDay>& day) {
    day_ = day;
    if (day) {
        const QString summary = qtext(day_summary(*day, units_));
        setAccessibleName(qtext(weekday_name(day->date)));
        setAccessibleDescription(summary);
        setToolTip(summary);
    } else {
        setAccessibleName("Day");
        setAccessibleDescription("No forecast");
        setToolTip({});
    }
    update();
}

void DayColumn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(C_PANEL_2));
    p.drawRoundedRect(frame, 6, 6);
    if (!day_) {
        p.setFont(FONT_UI.font());
        p.setPen(QColor(C_MUTED));
        p.drawText(frame, Qt::AlignCenter, "--");
        return;
    }

    const QFont bold = FONT_UI_B.font();
    const QFont plain = FONT_UI.font();
    const double line = QFontMetricsF(plain).height();
    QFont small = small_font();
    // Measured before the words may shrink, so the rows below them start at the same height in
    // columns of equal size.
    const double small_line = QFontMetricsF(small).height();
    // The content in the middle of whatever height the row gives.
    const double content = SYMBOL + 5 * line + 2 * small_line + 10;
    // Six of the 10 pixels are the gaps around the symbol and under the words; the other four
    // match the smallest top margin.
    double y = frame.top() + std::max(4.0, (frame.height() - content) / 2);
    // Centred by hand on the baseline: the rectangle-and-flags form lays the text out anew.
    const auto text_line = [&](const QString& text, const QColor& colour, const QFont& font) {
        p.setFont(font);
        p.setPen(colour);
        const QFontMetricsF metrics(font);
        // With a row of 20, an ascent of 15 and a descent of 5, the baseline lies 15 below y.
        p.drawText(QPointF(frame.center().x() - metrics.horizontalAdvance(text) / 2,
                           y + (line + metrics.ascent() - metrics.descent()) / 2),
                   text);
        // Moves on to the next row, so the order of the calls is the order on screen.
        y += line;
    };

    text_line(
        qtext(weekday_short(day_->date)) + " " +
            QString::number(static_cast<unsigned>(std::chrono::year_month_day(day_->date).day())),
        QColor(C_FG), bold);
    const WeatherSymbol symbol =
        day_->weather_code ? weather_symbol(*day_->weather_code) : WeatherSymbol::Unknown;
    paint_weather_symbol(p, QRectF(frame.center().x() - SYMBOL / 2.0, y + 2, SYMBOL, SYMBOL),
                         symbol);
    // Two pixels of the 4 lie above the symbol, two below.
    y += SYMBOL + 4;
    // The words, smaller, on up to two lines; a word wider than the column ("Thunderstorm" in a
    // narrow window) gets a smaller font still.
    p.setPen(QColor(C_MUTED));
    const QString words =
        qtext(day_->weather_code ? weather_words(*day_->weather_code) : std::string("--"));
    const QStringList parts = words.split(' ');
    // Wrapping breaks between words, so the widest single word decides whether the font fits.
    const auto widest = [&parts](const QFont& font) {
        const QFontMetricsF metrics(font);
        double most = 0;
        for (const QString& part : parts) most = std::max(most, metrics.horizontalAdvance(part));
        return most;
    };
    // Half-point steps that end at 6 points at the lowest: from 8.5 that is at most five, after
    // which a word may still be too wide.
    while (widest(small) > frame.width() - 4 && small.pointSizeF() > 6)
        small.setPointSizeF(small.pointSizeF() - 0.5);
    p.setFont(small);
    p.drawText(QRectF(frame.left() + 2, y, frame.width() - 4, 2 * small_line),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, words);
    y += 2 * small_line + 2;
    // High and low may be missing separately, as in "21° / --°".
    text_line(degrees_or_dashes(day_->temperature_max_c, units_.temperature) + "\u00b0 / " +
                  degrees_or_dashes(day_->temperature_min_c, units_.temperature) + "\u00b0",
              QColor(C_FG), bold);
    text_line(day_->precipitation_sum_mm
                  ? qtext(precipitation_text(*day_->precipitation_sum_mm, units_.precipitation))
                  : "-- " + qtext(precipitation_sign(units_.precipitation)),
              QColor(C_ACCENT), plain);
    text_line(whole_or_dashes(day_->precipitation_probability_max) + " %", QColor(C_ACCENT), plain);
    // Compared in km/h before any conversion, so the chosen unit cannot shift the warning. A gust
    // exactly at the level counts; a missing one does not.
    const bool strong = day_->gusts_max_kmh && *day_->gusts_max_kmh >= WIND_ALERT_KMH;
    text_line(day_->gusts_max_kmh ? qtext(wind_text(*day_->gusts_max_kmh, units_.wind))
                                  : "-- " + qtext(wind_sign(units_.wind)),
              QColor(strong ? C_WARN : C_GOOD), plain);
}

}  // namespace nimbrel
