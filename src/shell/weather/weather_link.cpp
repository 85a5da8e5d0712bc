// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/weather/weather_link.h"

#include "foundation/quakes/event_page.h"
#include "foundation/text/values.h"
#include "foundation/weather/weather_text.h"
#include "shell/app/app_core.h"
#include "shell/app/feed_plan.h"
#include "shell/places/other_places.h"
#include "shell/places/place_focus.h"
#include "shell/places/place_reports.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/warnings_panel.h"
#include "views/weather_tab.h"
#include "widgets/clipboard.h"
#include "widgets/qt_text.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

// Carries weather from the places to the tabs, with the connections made in the constructor
// deciding what is redrawn. The handlers take little from the signals: they read the current state
// from the core again and push it into the tabs, so running one twice does no more than draw the
// same state again. Two places matter throughout: the watched one feeds the Overview and the map,
// and the shown one feeds the Weather tab. They are the same place until the user views another.
// The Weather tab's buttons act on the shown place or on its selected warning.
const char* tone_color(const WarningsStatus& s) {
    switch (s.tone) {
        case WarningsStatus::Tone::Muted:
            return C_MUTED;
        case WarningsStatus::Tone::Failed:
            return C_WARN;
        case WarningsStatus::Tone::Clear:
            return C_GOOD;
        // Here the colour depends on more than the tone: it follows the severity of the gravest
        // warning.
        case WarningsStatus::Tone::Gravest:
            return severity_color(s.gravest);
    }
    // Reached only for a tone that no case above names, which then gets the muted colour.
    return C_MUTED;
}

}  // namespace

// The window is the QObject parent, so it deletes the link. The tabs are copied, but the core is
// held by reference and must outlive the link. Apart from the units set at the end, nothing is
// shown here; the rest waits for a signal or a call from outside.
WeatherLink::WeatherLink(AppCore& core, const Tabs& tabs)
    : QObject(tabs.window), core_(core), tabs_(tabs) {
    const PlaceWeather& watched = core.weather();
    connect(&watched, &PlaceWeather::reading_changed, this, &WeatherLink::show_reading);
    connect(&watched, &PlaceWeather::forecast_changed, this, &WeatherLink::_show_forecast);
    connect(&watched, &PlaceWeather::warnings_changed, this, &WeatherLink::_show_warnings);
    connect(&watched, &PlaceWeather::air_changed, this, &WeatherLink::_show_air);
    // A new place has none of the old one's; time alone moves what is shown on.
    const auto all_parts = [this] {
        _show_forecast();
        _show_warnings();
        _show_air();
    };
    // The reading is not among these parts; it has its own connection above.
    connect(&watched, &PlaceWeather::moved, this, all_parts);
    connect(&core.reports(), &PlaceReports::moved_on, this, all_parts);
    const SettingsModel& settings = core.settings();
    connect(&settings, &SettingsModel::wind_ahead_changed, this, &WeatherLink::_show_forecast);
    // _show_forecast also hands the tab its units, so a change of units needs no handler of its
    // own.
    connect(&settings, &SettingsModel::units_changed, this, &WeatherLink::_show_forecast);
    // The air is redrawn too, because its report carries a warning for the hours ahead.
    connect(&settings, &SettingsModel::warning_options_changed, this, [this] {
        _show_warnings();
        _show_air();
    });

    // The Weather tab follows the place it shows.
    const PlaceFocus& focus = core.focus();
    connect(&focus, &PlaceFocus::viewed_changed, this, &WeatherLink::_show_weather_tab);
    connect(&focus, &PlaceFocus::choices_changed, this, &WeatherLink::show_place_choices);
    // The signal tells whose weather changed. Comparing addresses skips the redraw when that place
    // is not the one on show.
    connect(&core.others(), &OtherPlaces::weather_changed, this, [this](const PlaceWeather* w) {
        if (&core_.focus().shown_weather() == w) _show_weather_tab();
    });
    // With no other place viewed, the tab shows the watched place, which a change in this list
    // does not touch.
    connect(&core.others(), &OtherPlaces::changed, this, [this] {
        if (core_.focus().viewed()) _show_weather_tab();
    });
    connect_buttons();
    // Gives the tab its units before the first forecast is shown.
    tabs_.weather->set_units(units_of(settings.values()));
}

void WeatherLink::connect_buttons() {
    connect(tabs_.weather, &WeatherTab::place_chosen, &core_.focus(), &PlaceFocus::view_row);
    connect(tabs_.weather, &WeatherTab::refresh_requested, &core_.plan(),
            &FeedPlan::_trigger_fetch_weather);
    connect(tabs_.weather, &WeatherTab::copy_requested, this, &WeatherLink::_copy_weather_json);
    connect(tabs_.weather, &WeatherTab::dump_requested, this,
            &WeatherLink::_dump_weather_to_preview);
    // The panel is the sender of both connections below, so Qt drops them when it is destroyed and
    // the captured pointer is not used after that.
    WarningsPanel* panel = tabs_.weather->warnings_panel();
    connect(panel, &WarningsPanel::copy_requested, this, [panel] {
        // A null selection makes the button do nothing.
        if (const OfficialWarning* w = panel->selected())
            copy_to_clipboard(qtext(warning_plain_text(*w)));
    });
    connect(panel, &WarningsPanel::open_requested, this, [this, panel] {
        if (const OfficialWarning* w = panel->selected()) _open_warning_page(*w);
    });
}

// The watched place must have a reading when this runs, as it is dereferenced without a test.
void WeatherLink::show_reading() {
    const PlaceWeather& watched = core_.weather();
    tabs_.overview->show_weather(*watched.reading());
    // With another place viewed, writing here would put the watched place's reading under that
    // place's name.
    if (!core_.focus().viewed()) tabs_.weather->show_weather(*watched.reading());
}

void WeatherLink::show_place_choices() {
    const auto [labels, current] = core_.focus().choices(core_.focus().viewed());
    tabs_.weather->show_place_choices(labels, current);
}

// Redraws the whole tab for the shown place. The last three calls also refresh the Overview and
// the map, which stay with the watched place.
void WeatherLink::_show_weather_tab() {
    show_place_choices();
    const PlaceWeather& shown = core_.focus().shown_weather();
    if (shown.reading()) {
        tabs_.weather->show_weather(*shown.reading());
    } else {
        // No reading of the place yet: its name and coordinates, and nothing else.
        const SavedPlace place = core_.focus().shown_place();
        tabs_.weather->show_weather(
            WeatherSnapshot{core_.env().clock(), place.label, place.lat, place.lon});
    }
    _show_forecast();
    _show_warnings();
    _show_air();
}

void WeatherLink::_show_forecast() {
    const PlaceReports& reports = core_.reports();
    const PlaceReport watched = reports.watched();
    const PlaceReport shown = reports.of(core_.focus().shown_weather());
    const Units units = units_of(core_.settings().values());
    // The units go in before the forecast, so the tab already has the current ones when it shows
    // it.
    tabs_.weather->set_units(units);
    // The forecast is passed as a plain pointer, null when there is none, and is borrowed from the
    // local report for this call.
    tabs_.weather->show_forecast(shown.forecast.get(), shown.forecast_failure, shown.wind_ahead,
                                 shown.at);
    tabs_.overview->show_outlook(outlook_status(watched, units), watched.wind_ahead);
}

void WeatherLink::_show_warnings() {
    const PlaceReports& reports = core_.reports();
    const PlaceReport watched = reports.watched();
    const WarningsStatus status = warnings_status(watched);
    tabs_.overview->show_warnings(status.line, tone_color(status));
    // The card says where the list stands at the place shown; the Overview names the warnings.
    const PlaceReport shown = reports.of(core_.focus().shown_weather());
    const WarningsStatus shown_status = warnings_status(shown);
    // Stands in when the shown place has no list, so the tab gets an empty one instead of a null
    // to dereference.
    static const std::vector<OfficialWarning> none;
    tabs_.weather->show_warnings(shown_status.status, shown_status.failed,
                                 shown.warnings ? *shown.warnings : none);
    tabs_.weather->show_warning_sources(shown_status.sources);
    // The areas come from the watched place even while the tab shows another. A warning without
    // rings has nothing to draw and is left out: of three warnings with one lacking rings, the map
    // gets two areas.
    std::vector<WarningArea> areas;
    if (watched.warnings)
        for (const OfficialWarning& w : *watched.warnings)
            if (!w.rings.empty())
                areas.push_back({w.rings, QColor(severity_color(w.severity)), qtext(w.event)});
    tabs_.map->show_warning_areas(std::move(areas));
}

void WeatherLink::_show_air() {
    const PlaceReports& reports = core_.reports();
    const PlaceReport watched = reports.watched();
    const PlaceReport shown = reports.of(core_.focus().shown_weather());
    tabs_.weather->show_air(shown.air.get(), shown.air_failure, shown.air_ahead, shown.at);
    tabs_.overview->show_air(air_status(watched), watched.air_ahead);
}

// Writes the shown place's reading to the Overview's preview. A refusal is appended to the
// preview, while a dump replaces what was there.
void WeatherLink::_dump_weather_to_preview() {
    const PlaceWeather& shown = core_.focus().shown_weather();
    // This run's answer: what the archive knew is shown, not handed on.
    const WeatherSnapshot* reading =
        shown.fresh(PlacePart::Reading) ? shown.reading().get() : nullptr;
    // The pointer is null when the reading is not fresh, so this test has to come before the
    // dereference below.
    if (!has_weather_data(reading)) {
        tabs_.overview->_append_preview("WEATHER", "No weather data available yet.");
        return;
    }
    tabs_.overview->replace_preview(qtext(std::string("[").append(fmt_ts(utc_now())) +
                                          "] WEATHER.JSON DUMP\n\n" + raw_weather_json(*reading) +
                                          "\n"));
    core_.log("PREVIEW weather json dumped");
}

// Takes the same reading under the same test as the dump, but answers a refusal with a dialog.
void WeatherLink::_copy_weather_json() {
    const PlaceWeather& shown = core_.focus().shown_weather();
    const WeatherSnapshot* reading =
        shown.fresh(PlacePart::Reading) ? shown.reading().get() : nullptr;
    if (!has_weather_data(reading)) {
        core_.env().dialogs->information(tabs_.window, "Copy Weather JSON",
                                         "Weather data not available yet.");
        return;
    }
    copy_to_clipboard(qtext(raw_weather_json(*reading)));
    core_.log("COPY weather json -> clipboard");
}

void WeatherLink::_open_warning_page(const OfficialWarning& w) {
    const AppEnvironment& env = core_.env();
    // From here on the address that passed the host check is the one opened, not the warning's raw
    // page text.
    const std::optional<std::string> address = page_address_on(w.page, WARNING_PAGE_HOST);
    if (!address) {
        env.dialogs->information(tabs_.window, "Open Warning Page",
                                 qtext("Only pages on " + std::string(WARNING_PAGE_HOST) +
                                       " are opened. This warning's address is not:\n" + w.page));
        return;
    }
    // An empty string means the page was handed over; any other text is the reason it failed and
    // is shown to the user.
    if (const QString failure = env.open_on_desktop(qtext(*address)); !failure.isEmpty())
        env.dialogs->error(tabs_.window, "Open Warning Page Failed", failure);
}

}  // namespace nimbrel
