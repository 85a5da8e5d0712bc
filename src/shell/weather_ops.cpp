// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "nimbrel_app.h"
#include "views/overview_tab.h"
#include "views/weather_tab.h"
#include "views/weather_text.h"
#include "widgets/clipboard.h"
#include "widgets/qt_text.h"

namespace nimbrel {

// Builds the Weather tab with its buttons connected and keeps the latest reading in last_weather_.
// _apply_weather stores each new reading there and passes it to both tabs; the dump and copy
// actions read it later. Until the first reading arrives it is empty, and both actions refuse with
// a message.
QWidget* NimbrelApp::_build_weather_tab() {
    tab_weather_ = new WeatherTab(settings_.location_label, settings_.lat, settings_.lon, nb_);
    connect(tab_weather_, &WeatherTab::refresh_requested, this,
            &NimbrelApp::_trigger_fetch_weather);
    connect(tab_weather_, &WeatherTab::copy_requested, this, &NimbrelApp::_copy_weather_json);
    connect(tab_weather_, &WeatherTab::dump_requested, this, &NimbrelApp::_dump_weather_to_preview);
    return tab_weather_;
}

void NimbrelApp::_apply_weather(WeatherSnapshot snap) {
    // Stored first, so everything below works on the kept copy; `snap` is moved from and must not
    // be read after this line.
    last_weather_ = std::move(snap);
    const WeatherSnapshot& w = *last_weather_;
    log("OK weather tempC=" + plain_text(w.temperature_c) +
        " windKmh=" + plain_text(w.windspeed_kmh) + " code=" + plain_text(w.weathercode));
    tab_overview_->show_weather(w);
    tab_weather_->show_weather(w);
    // Comes last, when the new reading is already stored and shown.
    _update_overview_alerts();
}

void NimbrelApp::_dump_weather_to_preview() {
    // Guards the dereference of the optional below.
    if (!has_weather_data(last_weather_)) {
        _append_preview("WEATHER", "No weather data available yet.");
        return;
    }
    // Replaces the whole preview, unlike the message above, which is appended.
    tab_overview_->replace_preview(qtext("[" + fmt_ts(utc_now()) + "] WEATHER.JSON DUMP\n\n" +
                                         raw_weather_json(*last_weather_) + "\n"));
    log("PREVIEW weather json dumped");
}

void NimbrelApp::_copy_weather_json() {
    if (!has_weather_data(last_weather_)) {
        env_.dialogs->information(this, "Copy Weather JSON", "Weather data not available yet.");
        return;
    }
    copy_to_clipboard(qtext(raw_weather_json(*last_weather_)));
    log("COPY weather json -> clipboard");
}

}  // namespace nimbrel
