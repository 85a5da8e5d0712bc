// SPDX-License-Identifier: GPL-3.0-or-later
#include "air_strip.h"

#include <QPainter>
#include <algorithm>
#include <array>

#include "foundation/text/number_text.h"
#include "foundation/weather/forecast.h"
#include "qt_text.h"
#include "theme.h"

namespace nimbrel {

namespace {

// The heights the bars reach: "Very Unhealthy" fills the air's row, "Extreme" the sun's.
constexpr double AQI_FULL = 300;
// An index of 5.5 fills half the lower row, and values above 11 are drawn no taller than 11.
constexpr double UV_FULL = 11;
// The index's bands as the key names them, by their lowest value.
constexpr std::array<const char*, 6> AQI_BANDS = {"0", "51", "101", "151", "201", "301+"};
// Divides the local hour, so the marks fall at 00, 06, 12 and 18.
constexpr int HOURS_BETWEEN_MARKS = 6;

}  // namespace

// The category's numeric value is the index into the table, so the colours must stay in the
// enumerators' order, and a new category needs its own entry here.
const char* aqi_color(AqiCategory category) {
    // The index's own colours, as its publishers draw them, lightened for a dark background.
    static constexpr std::array<const char*, 6> COLORS = {"#31ff7a", "#ffe14d", "#ff9f1a",
                                                          "#ff3b3b", "#b36bff", "#c0395a"};
    return COLORS[static_cast<std::size_t>(category)];
}

// Indexed like aqi_color(), with one entry fewer. The colours are the first five of that table, so
// the key's swatches, labelled for the air alone, have the same tints as the lower row.
const char* uv_color(UvCategory category) {
    static constexpr std::array<const char*, 5> COLORS = {"#31ff7a", "#ffe14d", "#ff9f1a",
                                                          "#ff3b3b", "#b36bff"};
    return COLORS[static_cast<std::size_t>(category)];
}

AirStrip::AirStrip(QWidget* parent) : HoverTipWidget(parent) {
    setAccessibleName("Air and UV, next 48 hours");
    // Without tracking, Qt reports mouse moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
}

// Replaces all that the strip shows at once and asks for a repaint. The marked hour is judged
// against the `now` given here, not against a running clock, so it moves on only with another
// call.
void AirStrip::set_hours(std::vector<AirHour> hours, TimePoint now, std::chrono::seconds utc_offset,
                         const std::string& zone) {
    hours_ = std::move(hours);
    now_ = now;
    utc_offset_ = utc_offset;
    // An empty name changes only the label; the offset is used as given.
    zone_ = zone.empty() ? QString("UTC") : qtext(zone);
    update();
}

int AirStrip::line_height() const {
    return fontMetrics().height();
}

QSize AirStrip::sizeHint() const {
    return {320, 56 + 2 * line_height()};
}

QSize AirStrip::minimumSizeHint() const {
    return {160, 40 + 2 * line_height()};
}

// Leaves two text lines below the bars, one for the hours and one for the key. The floor of 8
// pixels keeps both rows taller than zero in a very low widget: (8 - 3) / 2 = 2.5 each.
QRectF AirStrip::bars() const {
    return {0, 0, static_cast<double>(width()),
            static_cast<double>(std::max(8, height() - 2 * line_height()))};
}

void AirStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(C_PANEL_2));
    const QRectF area = bars();
    if (!hours_.empty()) {
        const double step = area.width() / static_cast<double>(hours_.size());
        // The 3 pixels hold the dividing line with one pixel free on either side. At an area
        // height of 56 a row is 26.5: the air's bars end at 26.5, the line covers 27.5 to 28.5,
        // and the UV row starts at 29.5.
        const double row = (area.height() - 3) / 2.0;
        for (std::size_t i = 0; i < hours_.size(); ++i) {
            const AirHour& h = hours_[i];
            const double x = step * static_cast<double>(i);
            // One pixel stays free between neighbours, but a bar never gets thinner than a pixel
            // when many hours share a narrow strip.
            const double bar = std::max(1.0, step - 1);
            if (h.us_aqi) {
                // The lower limit of 5% keeps a sliver in sight for very low values, so that a
                // known low index differs from an hour without a value, which gets no bar. An
                // index of 150 fills half the row. The colour comes from the unclamped value.
                const double tall = row * std::clamp(*h.us_aqi / AQI_FULL, 0.05, 1.0);
                p.fillRect(QRectF(x, row - tall, bar, tall),
                           QColor(aqi_color(aqi_category(*h.us_aqi))));
            }
            if (h.uv_index) {
                // No lower limit here: an index of 0 leaves the row empty, just as a missing value
                // does; the hover text tells the two apart.
                const double tall = row * std::clamp(*h.uv_index / UV_FULL, 0.0, 1.0);
                p.fillRect(QRectF(x, area.height() - tall, bar, tall),
                           QColor(uv_color(uv_category(*h.uv_index))));
            }
            // The interval is half open, so at exactly 14:00 the 14:00 hour is marked and the
            // 13:00 one is not. Drawn after the hour's bars, the translucent strip lies over them.
            if (h.time_utc <= now_ && now_ < h.time_utc + std::chrono::hours(1))
                p.fillRect(QRectF(x, 0, std::max(1.0, step / 4), area.height()),
                           with_alpha(C_FG, 140));
        }
        p.fillRect(QRectF(0, row + 1, area.width(), 1), with_alpha(C_MUTED, 120));
        // Called only with hours present, as it divides the width by their number.
        paint_hours(p, area);
    }
    paint_key(p);
}

void AirStrip::paint_hours(QPainter& p, const QRectF& area) const {
    // Every sixth hour of the place's clock, named by its hour, and the clock's name at the end.
    const double step = area.width() / static_cast<double>(hours_.size());
    const QFontMetrics metrics = fontMetrics();
    const double top = area.bottom();
    p.setPen(QColor(C_MUTED));
    const int zone_width = metrics.horizontalAdvance(zone_);
    for (std::size_t i = 0; i < hours_.size(); ++i) {
        // The offset is added first and the local midnight then subtracted, which leaves the time
        // of day on the place's clock. At an offset of +2 h, 22:00 UTC becomes 00:00 and is
        // marked, while 20:00 UTC becomes 22:00 and is not.
        const auto local =
            std::chrono::floor<std::chrono::minutes>(hours_[i].time_utc + utc_offset_);
        const std::chrono::hh_mm_ss clock(local - std::chrono::floor<std::chrono::days>(local));
        if (clock.minutes().count() != 0 || clock.hours().count() % HOURS_BETWEEN_MARKS != 0)
            continue;
        const double x = step * static_cast<double>(i);
        const QString text = qtext(zero_padded(clock.hours().count(), 2));
        // Stops before a label would run into the zone's name. Leaving the loop is enough, since
        // later hours lie further right.
        if (x + metrics.horizontalAdvance(text) > area.width() - zone_width - 6) break;
        p.fillRect(QRectF(x, top, 1, 3), QColor(C_MUTED));
        p.drawText(QPointF(x + 2, top + metrics.ascent() + 1), text);
    }
    p.drawText(QPointF(area.width() - zone_width - 2, top + metrics.ascent() + 1), zone_);
}

void AirStrip::paint_key(QPainter& p) const {
    // A swatch of each band's colour and the index's lowest value in it.
    const QFontMetrics metrics = fontMetrics();
    // The key takes the lowest text line; the hours' line lies between it and the bars.
    const double top = height() - line_height();
    const double swatch = std::max(6, metrics.ascent() - 2);
    double x = 0;
    p.setPen(QColor(C_MUTED));
    const QString caption = "AQI";
    p.drawText(QPointF(x, top + metrics.ascent()), caption);
    x += metrics.horizontalAdvance(caption) + 6;
    for (std::size_t band = 0; band < AQI_BANDS.size(); ++band) {
        const QString text = AQI_BANDS[band];
        // A band is drawn whole or not at all, and a narrow strip drops the highest bands first.
        // The hover text over the key still lists them all.
        if (x + swatch + 3 + metrics.horizontalAdvance(text) > width()) break;
        p.fillRect(QRectF(x, top + (metrics.ascent() - swatch) / 2 + 1, swatch, swatch),
                   QColor(aqi_color(static_cast<AqiCategory>(band))));
        x += swatch + 3;
        p.drawText(QPointF(x, top + metrics.ascent()), text);
        x += metrics.horizontalAdvance(text) + 8;
    }
}

// Answers by height: over the key all the bands, over the bars the hour under the pointer, and
// over the line of hours between them an empty text.
QString AirStrip::tip_at(QPoint pos) const {
    const QRectF area = bars();
    // Tested before the check for hours, because the key is painted and explained even when there
    // are none.
    if (pos.y() >= height() - line_height()) {
        QStringList bands;
        for (std::size_t band = 0; band < AQI_BANDS.size(); ++band)
            bands << QString("%1: %2").arg(AQI_BANDS[band],
                                           aqi_category_text(static_cast<AqiCategory>(band)));
        return "US air-quality index\n" + bands.join("\n");
    }
    if (hours_.empty() || pos.y() > area.bottom() || pos.x() < 0 || pos.x() >= width()) return {};
    // The inverse of the painting's x = step * i: with 48 hours across 320 pixels, x = 100 gives
    // 100 * 48 / 320 = 15. The check above keeps the product from being negative, which the
    // unsigned conversion needs; the minimum holds the result at the last hour.
    const auto i = std::min(
        hours_.size() - 1,
        static_cast<std::size_t>(pos.x() * static_cast<double>(hours_.size()) / area.width()));
    const AirHour& h = hours_[i];
    // The day is cut from the local time, so that the weekday agrees with the hour beside it:
    // Monday 23:00 UTC at +2 h is told as Tuesday.
    const auto day = std::chrono::floor<std::chrono::days>(h.time_utc + utc_offset_);
    QString tip =
        qtext(weekday_short(day) + " " + local_hour(utc_offset_, h.time_utc)) + " " + zone_ + "\n";
    // A missing value keeps its line and shows dashes, so the text has the same three lines for
    // every hour.
    tip += h.us_aqi
               ? QString("AQI %1 (%2)")
                     .arg(qtext(fixed(*h.us_aqi, 0)), aqi_category_text(aqi_category(*h.us_aqi)))
               : QString("AQI --");
    tip += h.uv_index
               ? QString("\nUV %1 (%2)")
                     .arg(qtext(fixed(*h.uv_index, 1)), uv_category_text(uv_category(*h.uv_index)))
               : QString("\nUV --");
    return tip;
}

}  // namespace nimbrel
