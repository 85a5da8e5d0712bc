// SPDX-License-Identifier: GPL-3.0-or-later
#include "air_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <cmath>

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "widgets/air_strip.h"
#include "widgets/controls.h"
#include "widgets/qt_text.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

// Shows the air quality at a place as a column of labels above a strip of hours. The constructor
// creates the parts with placeholder texts, and show_air fills them from the last good reading,
// the failure text and the warning. The helpers turn numbers into text, with "--" for a pollutant
// that has no value.
std::string amount(const char* name, const std::optional<double>& value, const char* unit) {
    return std::string(name) + " " + (value ? fixed(*value, 1) + " " + unit : std::string("--"));
}

// lround rounds halves away from zero, so 42.5 becomes "43".
std::string whole_text(double value) {
    return std::to_string(std::lround(value));
}

}  // namespace

AirPanel::AirPanel(QWidget* parent) : QFrame(parent) {
    set_style_name(this, "Card.TFrame");
    auto* column = fill_with<QVBoxLayout>(this, 4);
    status_ = make_status_label("Air: waiting for the service", this, "air_status");
    index_ = make_label("AQI --", this, "Card.TLabel", "air_index");
    set_own_font(index_, FONT_H2);
    pollutants_ = make_label("", this, "Card.TLabel", "air_pollutants");
    pollutants_->setWordWrap(true);
    uv_ = make_label("UV --", this, "Card.TLabel", "air_uv");
    set_own_font(uv_, FONT_UI_B);
    warning_ = make_label("", this, "Card.TLabel", "air_warning");
    warning_->setWordWrap(true);
    set_own_color(warning_, C_WARN);
    set_own_font(warning_, FONT_UI_B);
    // Hidden until show_air gets a warning text, so an empty line takes no room.
    warning_->hide();
    strip_ = new AirStrip(this);
    strip_->setObjectName("air_strip");
    for (QWidget* part :
         std::initializer_list<QWidget*>{status_, index_, pollutants_, uv_, warning_})
        column->addWidget(part);
    // The stretch of 1 gives the strip the spare height; the labels get none.
    column->addWidget(strip_, 1);
}

void AirPanel::show_air(const AirQuality* air, const std::string& failure,
                        const std::string& warning, TimePoint now) {
    std::string status;
    // A failure does not discard an older reading: the status gives the reason and, if there is a
    // reading, when it was fetched.
    if (!failure.empty()) {
        status = "Air quality unavailable: " + failure;
        if (air) status += ". Showing the reading fetched " + fmt_ts(air->fetched_at_utc);
    } else {
        status = air ? "Fetched: " + fmt_ts(air->fetched_at_utc)
                     : std::string("Air: waiting for the service");
    }
    status_->setText(qtext(status));
    set_own_color(status_, failure.empty() ? C_MUTED : C_WARN);
    warning_->setText(qtext(warning));
    warning_->setVisible(!warning.empty());
    // The status and the warning are already set, so they show even without a reading. Everything
    // below dereferences `air`.
    if (!air) {
        strip_->set_hours({}, now);
        return;
    }
    if (air->us_aqi) {
        const AqiCategory category = aqi_category(*air->us_aqi);
        index_->setText(
            qtext("AQI " + whole_text(*air->us_aqi) + " (" + aqi_category_text(category) + ")"));
        set_own_color(index_, aqi_color(category));
    } else {
        index_->setText("AQI --");
    }
    pollutants_->setText(qtext(amount("PM2.5", air->pm2_5, "µg/m³") + " · " +
                               amount("PM10", air->pm10, "µg/m³") + " · " +
                               amount("Ozone", air->ozone, "µg/m³") + " · " +
                               amount("NO₂", air->nitrogen_dioxide, "µg/m³") + " · European AQI " +
                               (air->european_aqi ? whole_text(*air->european_aqi) : "--")));
    // The two halves are independent. With 3.4 now and a highest of 6.6 the line reads "UV 3 (...)
    // now, up to 7 (...) today"; without a current value it starts with "UV --" and can still name
    // the highest.
    std::string uv = "UV --";
    if (air->uv_index)
        uv = "UV " + whole_text(*air->uv_index) + " (" +
             uv_category_text(uv_category(*air->uv_index)) + ") now";
    if (const auto max = uv_max_today(*air, now))
        uv +=
            ", up to " + whole_text(*max) + " (" + uv_category_text(uv_category(*max)) + ") today";
    uv_->setText(qtext(uv));
    strip_->set_hours(air->hours, now, air->utc_offset, air->timezone_abbreviation);
    // The strip's hours are handed to screen readers as a line of text.
    strip_->setAccessibleDescription(qtext(air_line(*air, now)));
}

}  // namespace nimbrel
