// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "foundation/weather/weather_text.h"
#include "shell/app/nimbrel_app.h"
#include "shell/places/other_places.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/overview_tab.h"
#include "views/weather_tab.h"
#include "widgets/clipboard.h"
#include "widgets/qt_text.h"

namespace nimbrel {

// Builds the Weather tab and joins it to the feeds, the watched place and the other places. An
// arriving reading goes into weather_, whose change signal then updates the tabs, so storing and
// showing stay apart. The tab may show another place, remembered in viewed_ as the place itself
// and looked up in others_ at each use. _build_weather_tab has to run before connect_weather,
// which connects the tab it creates.
QWidget* NimbrelApp::_build_weather_tab() {
    const Settings& s = settings_->values();
    tab_weather_ = new WeatherTab(s.location_label, s.lat, s.lon, nb_);
    return tab_weather_;
}

void NimbrelApp::connect_weather() {
    connect(feeds_, &FeedScheduler::weather_arrived, this, &NimbrelApp::_apply_weather);
    connect(feeds_, &FeedScheduler::forecast_arrived, this, &NimbrelApp::_apply_forecast);
    connect(weather_, &PlaceWeather::reading_changed, this, [this] {
        tab_overview_->show_weather(*weather_->reading());
        // The watched place's reading must not overwrite another place on show.
        if (!_viewed_other()) tab_weather_->show_weather(*weather_->reading());
    });
    connect(tab_weather_, &WeatherTab::place_chosen, this, [this](int index) {
        // Clearing first makes the watched place the fallback for row 0 and for an index out of
        // range.
        viewed_.reset();
        // Row 0 is the watched place, so the others start at row 1. With two others, row 2 gives
        // place 1, while row 3 leaves viewed_ empty. Testing for a positive index first keeps a
        // negative one from becoming a huge unsigned number in the cast.
        if (index > 0 && static_cast<std::size_t>(index) <= others_->size())
            viewed_ = others_->place(static_cast<std::size_t>(index) - 1);
        _show_weather_tab();
    });
    connect(weather_, &PlaceWeather::forecast_changed, this, &NimbrelApp::_show_forecast);
    connect(tab_weather_, &WeatherTab::refresh_requested, this,
            &NimbrelApp::_trigger_fetch_weather);
    connect(tab_weather_, &WeatherTab::copy_requested, this, &NimbrelApp::_copy_weather_json);
    connect(tab_weather_, &WeatherTab::dump_requested, this, &NimbrelApp::_dump_weather_to_preview);
}

void NimbrelApp::_apply_weather(WeatherSnapshot snap) {
    // Logged before the move below, which may empty the snapshot.
    log("OK weather tempC=" + plain_text(snap.temperature_c) +
        " windKmh=" + plain_text(snap.windspeed_kmh) + " code=" + plain_text(snap.weathercode));
    weather_->set_reading(std::move(snap));
}

// Returns null both when no place is chosen and when the chosen one is no longer in the list;
// callers then use the watched place. The pointer belongs to others_, so fetch it anew for each
// use.
PlaceWeather* NimbrelApp::_viewed_other() const {
    if (!viewed_) return nullptr;
    const std::optional<std::size_t> i = others_->index_of(*viewed_);
    return i ? &others_->weather(*i) : nullptr;
}

std::pair<QStringList, int> NimbrelApp::_place_choices(
    const std::optional<SavedPlace>& chosen) const {
    QStringList labels = {qtext(settings_->values().location_label)};
    for (std::size_t i = 0; i < others_->size(); ++i) labels << qtext(others_->place(i).label);
    const std::optional<std::size_t> at = chosen ? others_->index_of(*chosen) : std::nullopt;
    // The inverse of the row arithmetic in connect_weather: a place at index 1 of the others is
    // row 2, and one not found gives row 0.
    return {labels, at ? static_cast<int>(*at) + 1 : 0};
}

void NimbrelApp::_show_place_choices() {
    const auto [labels, current] = _place_choices(viewed_);
    tab_weather_->show_place_choices(labels, current);
}

void NimbrelApp::_show_weather_tab() {
    _show_place_choices();
    const Settings& s = settings_->values();
    const PlaceWeather* other = _viewed_other();
    const PlaceWeather& shown = other ? *other : *weather_;
    if (shown.reading()) {
        tab_weather_->show_weather(*shown.reading());
    } else {
        // No reading of the place yet: its name and coordinates, and nothing else.
        const SavedPlace place = other ? *viewed_ : SavedPlace{s.location_label, s.lat, s.lon};
        // viewed_ is read for the label and coordinates only when `other` is set, which implies
        // that viewed_ holds a place.
        tab_weather_->show_weather(
            WeatherSnapshot{env_.clock(), place.label, place.lat, place.lon});
    }
    _show_forecast();
    _show_warnings();
    _show_air();
}

void NimbrelApp::_dump_weather_to_preview() {
    const PlaceWeather& shown = _viewed_other() ? *_viewed_other() : *weather_;
    // This run's answer: what the archive knew is shown, not handed on.
    const std::optional<WeatherSnapshot>& reading = shown.fresh_reading();
    // Must precede the dereference below, since the reading may be absent.
    if (!has_weather_data(reading)) {
        _append_preview("WEATHER", "No weather data available yet.");
        return;
    }
    tab_overview_->replace_preview(qtext("[" + fmt_ts(utc_now()) + "] WEATHER.JSON DUMP\n\n" +
                                         raw_weather_json(*reading) + "\n"));
    log("PREVIEW weather json dumped");
}

// Copies the place the tab shows, which need not be the watched one.
void NimbrelApp::_copy_weather_json() {
    const PlaceWeather& shown = _viewed_other() ? *_viewed_other() : *weather_;
    const std::optional<WeatherSnapshot>& reading = shown.fresh_reading();
    if (!has_weather_data(reading)) {
        env_.dialogs->information(this, "Copy Weather JSON", "Weather data not available yet.");
        return;
    }
    copy_to_clipboard(qtext(raw_weather_json(*reading)));
    log("COPY weather json -> clipboard");
}

}  // namespace nimbrel
