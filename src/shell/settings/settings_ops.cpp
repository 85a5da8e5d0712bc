// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/platform/autostart.h"
#include "foundation/settings/config_store.h"
#include "foundation/settings/settings.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/app/nimbrel_app.h"
#include "shell/places/place_search.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/config_viewer.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/settings_tab.h"
#include "views/weather_tab.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"

namespace nimbrel {

namespace {

// The desktop session starts programs from freedesktop autostart entries on Linux and the BSDs;
// other systems have ways of their own.
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
constexpr bool AUTOSTART_OFFERED = true;
#else
// Builds the Settings tab, connects its requests to the app, and carries out those that need typed
// input checked or something opened. Typed values pass from the tab through a check to the
// settings object; a refusal shows a message box and leaves what is stored alone. The change then
// comes back as a signal, on which the slots here bring the weather, the quakes, the map, the tray
// and the overview into line. The tab must be built before connect_settings() is called, and the
// settings, the place search and the map and weather tabs must exist by then as well.
constexpr bool AUTOSTART_OFFERED = false;
#endif

}  // namespace

// Gives the tab its starting values, the paths it shows and the state of autostart, read from the
// autostart folder at this moment. The settings must be loaded already.
QWidget* NimbrelApp::_build_settings_tab() {
    const SettingsPlaces places{
        .autostart = autostart_enabled(env_.autostart_dir),
        .autostart_offered = AUTOSTART_OFFERED && !env_.autostart_dir.empty(),
        .config_path = qtext(env_.config_path().string()),
        .log_path = qtext(env_.log_path().string()),
        .archive_path = qtext(env_.archive_path().string()),
    };
    tab_settings_ = new SettingsTab(settings_->values(), places, nb_);
    return tab_settings_;
}

void NimbrelApp::connect_settings() {
    connect(tab_settings_, &SettingsTab::apply_location_requested, this,
            &NimbrelApp::_apply_location);
    connect(tab_settings_, &SettingsTab::apply_settings_requested, this,
            &NimbrelApp::_apply_settings);
    connect(tab_settings_, &SettingsTab::open_config_requested, this, &NimbrelApp::_open_config);
    connect(tab_settings_, &SettingsTab::open_data_folder_requested, this,
            &NimbrelApp::_open_data_folder);
    connect(tab_settings_, &SettingsTab::save_snapshot_requested, this,
            &NimbrelApp::_save_snapshot);
    connect(tab_settings_, &SettingsTab::about_requested, this, &NimbrelApp::_show_about);
    connect(tab_settings_, &SettingsTab::find_place_requested, this, &NimbrelApp::_find_place);
    connect(place_search_, &PlaceSearch::answered, this, &NimbrelApp::_on_places_found);
    connect(tab_settings_, &SettingsTab::setting_toggled, this,
            [this](std::string_view key, bool on) {
                // The key leads to a row of the settings table and the row to the member it stands
                // for, so one connection serves every box. The row must hold a bool field, as
                // std::get throws for another type.
                settings_->set_flag(std::get<bool Settings::*>(setting_row(key).field), on);
            });
    connect(tab_settings_, &SettingsTab::setting_chosen, this,
            [this](std::string_view key, const QString& value) {
                settings_->set_choice(std::get<std::string Settings::*>(setting_row(key).field),
                                      value.toStdString());
            });
    connect(tab_settings_, &SettingsTab::autostart_toggled, this,
            &NimbrelApp::_on_autostart_toggled);
    connect(tab_settings_, &SettingsTab::shaking_level_chosen, settings_,
            &SettingsModel::set_shaking_level);

    connect(settings_, &SettingsModel::threshold_changed, tab_settings_,
            &SettingsTab::show_threshold);
    connect(settings_, &SettingsModel::refresh_applied, this, &NimbrelApp::schedule_feeds);
    connect(settings_, &SettingsModel::wind_ahead_changed, this, &NimbrelApp::_show_forecast);
    // Brings all that depends on the watched place to the new one. The steps run from state to
    // display: weather and schedule first, then the point distances are measured from, then the
    // views that show figures based on it.
    connect(settings_, &SettingsModel::location_changed, this, [this] {
        const Settings& s = settings_->values();
        // The place's own state first: the warnings' job takes the new place's coverage.
        weather_->move_to({s.lat, s.lon});
        schedule_feeds();
        // The last fetches were made for the place before, so both times go back to 0 and do not
        // count as recent ones for the new place.
        feeds_->set_last_fetch(Feed::Weather, 0);
        feeds_->set_last_fetch(Feed::Quakes, 0);
        // Nearest first measures from the place, and so does the shaking the tray tells; a new
        // watched place is measured from, whatever the Earthquakes tab measured from before.
        measured_from_.reset();
        _measure_quakes_from_place();
        _update_tray();
        _show_shaking_here();
        // The alert line is worked out after the quakes are measured from the new place; earlier
        // it could still speak of distances from the old one.
        tab_overview_->show_shaking_alert(_shaking_alert_line());
        show_quake_selection();
        tab_settings_->show_place_label(qtext(s.location_label));
    });
    connect(settings_, &SettingsModel::units_changed, this, &NimbrelApp::_show_units);
    // The signals above tell of later changes alone, so the map and the weather tab are given the
    // current place and units once here.
    const Settings& s = settings_->values();
    tab_map_->show_location({s.lat, s.lon}, qtext(s.location_label));
    tab_map_->show_distance_unit(units_of(s).distance);
    tab_weather_->set_units(units_of(s));
}

void NimbrelApp::_show_units() {
    // Every figure beyond the weather's own lines is shown anew, the nearby alert's distance
    // too; the alerts are not weighed again, so nothing is told or added to the preview.
    const Settings& s = settings_->values();
    // Has to come before the text is read on the next line, which would otherwise still be in the
    // old units.
    monitor_->rewrite_text();
    tab_overview_->show_alerts(qtext(monitor_->text()));
    tab_map_->show_distance_unit(units_of(s).distance);
    _show_forecast();
    _show_shaking_here();
    tab_overview_->show_shaking_alert(_shaking_alert_line());
    _update_tray();
}

// Reads the label and both coordinates, and stores them together once both coordinates pass; a
// failed check returns before the label or either number is kept.
void NimbrelApp::_apply_location() {
    QString label = tab_settings_->field_text("location_label").trimmed();
    if (label.isEmpty()) label = DEFAULT_LOCATION_LABEL;
    const std::optional<double> new_lat = read_decimal_field(tab_settings_->field_text("lat"));
    const std::optional<double> new_lon = read_decimal_field(tab_settings_->field_text("lon"));
    // Guards the dereferences below. A latitude of 91 is a number and gets past this test, then
    // meets the range check, whose message names -90 to 90.
    if (!new_lat || !new_lon) {
        env_.dialogs->error(this, "Invalid Input", "Latitude and Longitude must be numeric.");
        return;
    }
    if (!passes(setting_row("lat"), *new_lat) || !passes(setting_row("lon"), *new_lon)) {
        env_.dialogs->error(this, "Invalid Coordinates",
                            "Latitude must be [-90, 90] and longitude [-180, 180].");
        return;
    }
    // Stores the place and signals the move before the call below asks for weather, so the request
    // is made for the new coordinates.
    settings_->apply_location(label.toStdString(), *new_lat, *new_lon);
    _location_applied();
}

// Reads the place from the settings and takes no arguments, so it must be called after the place
// is stored. The log then shows what was really kept, the default label included.
void NimbrelApp::_location_applied() {
    const Settings& s = settings_->values();
    log("LOCATION UPDATED -> " + s.location_label + " (" + fixed(s.lat, 4) + ", " +
        fixed(s.lon, 4) + ")");
    _trigger_fetch_weather();
}

void NimbrelApp::_apply_settings() {
    // All are read and checked before anything is stored, so a bad field changes nothing.
    const std::optional<std::int64_t> weather =
        read_whole_field(tab_settings_->field_text("refresh_weather_sec"));
    const std::optional<std::int64_t> quakes =
        read_whole_field(tab_settings_->field_text("refresh_quakes_sec"));
    const std::optional<double> threshold =
        read_decimal_field(tab_settings_->field_text("mag_alert_threshold"));
    // The emptiness tests stand before the range test on purpose: || stops at the first true part,
    // so the threshold is dereferenced only when it holds a number.
    if (!weather || !quakes || !threshold ||
        !passes(setting_row("mag_alert_threshold"), *threshold)) {
        env_.dialogs->error(this, "Invalid Settings",
                            "Refresh intervals and the magnitude threshold must be numbers.");
        return;
    }
    const std::optional<double> radius =
        read_decimal_field(tab_settings_->field_text("nearby_radius_km"));
    const std::optional<double> nearby_mag =
        read_decimal_field(tab_settings_->field_text("nearby_min_mag"));
    // Each value is tested for being there just before it is dereferenced, and the order of the
    // parts matters for that. A failure here also drops the intervals and the threshold read
    // above, since none of the five is stored yet.
    if (!radius || !passes(setting_row("nearby_radius_km"), *radius) || !nearby_mag ||
        !passes(setting_row("nearby_min_mag"), *nearby_mag)) {
        env_.dialogs->error(this, "Invalid Settings",
                            "The nearby radius must be a number of km, 0 or more, and the "
                            "nearby minimum magnitude a number.");
        return;
    }
    // Reached when all five fields have passed, and logged before they are applied, so this line
    // stands ahead of anything logged by those who react to the change. The threshold is written
    // with one decimal.
    log("SET refresh weather=" + std::to_string(*weather) + "s quakes=" + std::to_string(*quakes) +
        "s magAlert=" + fixed(*threshold, 1));
    settings_->apply_refresh(*weather, *quakes, *threshold, *radius, *nearby_mag);
}

void NimbrelApp::_open_config() {
    // Loads the file anew, so the viewer shows what is on the disk and not the settings held in
    // memory.
    const JsonObject file = load_config(env_.config_path());
    // The window is the viewer's parent and deletes it at the latest with itself. show() returns
    // at once, so the app can be used while the viewer is open.
    auto* viewer = new ConfigViewer(qtext(pretty_json(Json(file))), this);
    viewer->show();
}

void NimbrelApp::_open_data_folder() {
    // Tested first, because an empty path names no folder that the desktop could open; the user is
    // told the reason instead.
    if (env_.data_dir.empty()) {
        env_.dialogs->error(this, "Open Folder Failed",
                            "There is no data folder: the home folder is not known.");
        return;
    }
    const QString path = qtext(env_.data_dir.string());
    // The answer is the reason of a failure and is empty on success, so the folder is logged as
    // opened only when no reason came back.
    if (const QString failure = env_.open_on_desktop(path); !failure.isEmpty()) {
        env_.dialogs->error(this, "Open Folder Failed", failure);
        return;
    }
    log("OPEN folder -> " + env_.data_dir.string());
}

}  // namespace nimbrel
