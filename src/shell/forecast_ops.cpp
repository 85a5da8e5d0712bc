// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "alert_notifications.h"
#include "nimbrel_app.h"
#include "views/overview_tab.h"
#include "views/weather_tab.h"

namespace nimbrel {

void NimbrelApp::_apply_forecast(ForecastResult result) {
    // An answer for a place no longer watched was asked for before the place changed.
    const bool any_place = std::isnan(result.lat) || std::isnan(result.lon);
    if (!any_place && (result.lat != lat() || result.lon != lon())) return;
    // A failure keeps the last good forecast, marked with when it was fetched.
    if (result.forecast) {
        last_forecast_ = std::move(result.forecast);
        forecast_failure_.clear();
    } else {
        forecast_failure_ = result.error;
    }
    _show_forecast();
}

void NimbrelApp::_show_forecast() {
    const TimePoint now = env_.clock();
    forecast_hour_ = std::chrono::floor<std::chrono::hours>(now);
    std::string warning;
    if (last_forecast_ && settings_.warn_wind_ahead)
        if (const std::optional<WindAhead> wind = wind_ahead(*last_forecast_, now))
            warning = wind_ahead_text(*last_forecast_, *wind);
    tab_weather_->show_forecast(last_forecast_, forecast_failure_, warning, now);
    tab_overview_->show_outlook(
        last_forecast_ ? outlook_line(*last_forecast_, now) : std::string("Next 24 h: --"),
        warning);
    // While a place's forecast is still awaited (after Apply Location), a spell told stays told:
    // the same place applied again does not tell it twice.
    if (last_forecast_ || !settings_.warn_wind_ahead)
        alerts_->update_wind_ahead(warning, settings_);
}

void NimbrelApp::_on_wind_ahead_toggled(bool on) {
    settings_.warn_wind_ahead = on;
    _persist_config();
    _show_forecast();
}

}  // namespace nimbrel
