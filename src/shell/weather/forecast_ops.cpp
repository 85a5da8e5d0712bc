// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/alerts/alert_notifications.h"
#include "shell/app/nimbrel_app.h"
#include "shell/places/other_places.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/overview_tab.h"
#include "views/weather_tab.h"

namespace nimbrel {

void NimbrelApp::_apply_forecast(ForecastResult result) {
    weather_->take_forecast(std::move(result));
}

void NimbrelApp::_show_forecast() {
    const TimePoint now = env_.clock();
    forecast_hour_ = std::chrono::floor<std::chrono::hours>(now);
    const std::optional<Forecast>& forecast = weather_->forecast();
    const Settings& s = settings_->values();
    const Units units = units_of(s);
    std::string warning;
    if (forecast && s.warn_wind_ahead)
        if (const std::optional<WindAhead> wind = wind_ahead(*forecast, now))
            warning = wind_ahead_text(*forecast, *wind, units);
    tab_weather_->set_units(units);
    if (const PlaceWeather* other = _viewed_other()) {
        // The Weather tab shows another place: its forecast and its own wind ahead.
        std::string its_warning;
        if (other->forecast() && s.warn_wind_ahead)
            if (const std::optional<WindAhead> wind = wind_ahead(*other->forecast(), now))
                its_warning = wind_ahead_text(*other->forecast(), *wind, units);
        tab_weather_->show_forecast(other->forecast(), other->forecast_failure(), its_warning, now);
    } else {
        tab_weather_->show_forecast(forecast, weather_->forecast_failure(), warning, now);
    }
    tab_overview_->show_outlook(
        forecast ? outlook_line(*forecast, now, units) : std::string("Next 24 h: --"), warning);
    // While a place's forecast is still awaited (after Apply Location), a spell told stays told:
    // the same place applied again does not tell it twice.
    // What the archive knew is shown, never told.
    if (weather_->fresh_forecast() || !s.warn_wind_ahead)
        notifications_->update_wind_ahead(warning, s);
}

}  // namespace nimbrel
