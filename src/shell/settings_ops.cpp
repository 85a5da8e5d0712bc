// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/platform/autostart.h"
#include "foundation/settings/config_store.h"
#include "foundation/text/number_text.h"
#include "foundation/settings/settings.h"
#include "foundation/text/values.h"
#include "nimbrel_app.h"
#include "views/config_viewer.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"

namespace nimbrel {

namespace {

// The desktop session starts programs from freedesktop autostart entries on Linux and the BSDs;
// other systems have ways of their own.
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
constexpr bool AUTOSTART_OFFERED = true;
#else
// False here keeps the autostart switch from being offered, even when the environment names an
// autostart folder.
constexpr bool AUTOSTART_OFFERED = false;
#endif

}  // namespace

// Fills the settings tab with the current values as text and wires its requests to this window.
// The handlers take no values from the apply signals: they read the fields back through
// tab_settings_, which must therefore be set before any of them runs.
QWidget* NimbrelApp::_build_settings_tab() {
    // Numbers go in through plain_text, and the apply handlers parse the edited text again. The
    // autostart state is asked of the autostart folder, not of settings_, so it shows what is
    // really set up there. The initializers must follow the order in which SettingsFields declares
    // its members.
    SettingsFields fields{
        .location_label = qtext(settings_.location_label),
        .lat = qtext(plain_text(settings_.lat)),
        .lon = qtext(plain_text(settings_.lon)),
        .refresh_weather_sec = qtext(plain_text(settings_.refresh_weather_sec)),
        .refresh_quakes_sec = qtext(plain_text(settings_.refresh_quakes_sec)),
        .mag_alert_threshold = qtext(plain_text(settings_.mag_alert_threshold)),
        .nearby_radius_km = qtext(plain_text(settings_.nearby_radius_km)),
        .nearby_min_mag = qtext(plain_text(settings_.nearby_min_mag)),
        .desktop_notifications = settings_.desktop_notifications,
        .warn_wind_ahead = settings_.warn_wind_ahead,
        .notification_sound = settings_.notification_sound,
        .keep_in_tray = settings_.keep_in_tray,
        .autostart = autostart_enabled(env_.autostart_dir),
        .autostart_offered = AUTOSTART_OFFERED && !env_.autostart_dir.empty(),
        .config_path = qtext(env_.config_path().string()),
        .log_path = qtext(env_.log_path().string()),
    };
    tab_settings_ = new SettingsTab(fields, nb_);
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
    connect(tab_settings_, &SettingsTab::notifications_toggled, this,
            &NimbrelApp::_on_notifications_toggled);
    connect(tab_settings_, &SettingsTab::wind_ahead_toggled, this,
            &NimbrelApp::_on_wind_ahead_toggled);
    connect(tab_settings_, &SettingsTab::keep_in_tray_toggled, this,
            &NimbrelApp::_on_keep_in_tray_toggled);
    connect(tab_settings_, &SettingsTab::autostart_toggled, this,
            &NimbrelApp::_on_autostart_toggled);
    // The sound choice needs nothing beyond being stored and persisted, so it has no handler
    // method of its own.
    connect(tab_settings_, &SettingsTab::sound_toggled, this, [this](bool on) {
        settings_.notification_sound = on;
        _persist_config();
    });
    return tab_settings_;
}

// Validates the typed place, stores it, then brings everything that depends on the place up to
// date. Both checks return before the first assignment, so a rejected entry leaves the old place
// whole.
void NimbrelApp::_apply_location() {
    // A label of blanks alone trims to nothing and gets the default label, so the stored label is
    // not blank.
    QString label = tab_settings_->location_label_text().trimmed();
    if (label.isEmpty()) label = DEFAULT_LOCATION_LABEL;
    const std::optional<double> new_lat = read_decimal_field(tab_settings_->lat_text());
    const std::optional<double> new_lon = read_decimal_field(tab_settings_->lon_text());
    // This test must come before the range check, which dereferences both values.
    if (!new_lat || !new_lon) {
        env_.dialogs->error(this, "Invalid Input", "Latitude and Longitude must be numeric.");
        return;
    }
    if (!valid_coordinates(*new_lat, *new_lon)) {
        env_.dialogs->error(this, "Invalid Coordinates",
                            "Latitude must be [-90, 90] and longitude [-180, 180].");
        return;
    }
    settings_.location_label = label.toStdString();
    settings_.lat = *new_lat;
    settings_.lon = *new_lon;
    // The new place has to be copied into cfg_ before the save, since settings_ and cfg_ are
    // separate copies.
    store_location(settings_, cfg_);
    _save_config();
    // The log rounds to four decimals, so 48.13743 reads 48.1374, while settings_ keeps the full
    // value.
    log("LOCATION UPDATED -> " + settings_.location_label + " (" + fixed(settings_.lat, 4) + ", " +
        fixed(settings_.lon, 4) + ")");
    schedule_feeds();
    // Clearing the fetch times after the scheduling keeps fetches made before the move from
    // counting for the new place. The weather is also requested directly at the end of this
    // method.
    feeds_->set_last_fetch(Feed::Weather, 0);
    feeds_->set_last_fetch(Feed::Quakes, 0);
    _show_map_context();
    _update_tray();
    // Nearest first measures from the place.
    if (quakes_.set_here({settings_.lat, settings_.lon}) && quakes_.order() == QuakeOrder::Nearest)
        _show_quakes();
    // The forecast of the place before is not this place's.
    last_forecast_.reset();
    // The old failure text goes together with the old forecast, so _show_forecast finds neither a
    // result nor an error from the previous place.
    forecast_failure_.clear();
    _show_forecast();
    _trigger_fetch_weather();
}

// Checks the five fields in two groups, each with its own message, and stores them only when both
// pass. If an interval and the radius are both bad, only the first message appears, and the second
// on the next try.
void NimbrelApp::_apply_settings() {
    // All three are read before anything is stored, so a bad field changes nothing.
    const std::optional<std::int64_t> weather =
        read_whole_field(tab_settings_->refresh_weather_text());
    const std::optional<std::int64_t> quakes =
        read_whole_field(tab_settings_->refresh_quakes_text());
    const std::optional<double> threshold = read_decimal_field(tab_settings_->threshold_text());
    // The order matters: an unreadable threshold makes !threshold true, and the short circuit then
    // keeps *threshold from being evaluated on an empty optional.
    if (!weather || !quakes || !threshold || !valid_magnitude(*threshold)) {
        env_.dialogs->error(this, "Invalid Settings",
                            "Refresh intervals and the magnitude threshold must be numbers.");
        return;
    }
    const std::optional<double> radius = read_decimal_field(tab_settings_->nearby_radius_text());
    const std::optional<double> nearby_mag =
        read_decimal_field(tab_settings_->nearby_min_mag_text());
    // Each value is likewise tested for presence before its range. A radius of 0 is a permitted
    // entry, as the message tells the user.
    if (!radius || !valid_nearby_radius(*radius) || !nearby_mag || !valid_magnitude(*nearby_mag)) {
        env_.dialogs->error(this, "Invalid Settings",
                            "The nearby radius must be a number of km, 0 or more, and the "
                            "nearby minimum magnitude a number.");
        return;
    }
    settings_.refresh_weather_sec = *weather;
    settings_.refresh_quakes_sec = *quakes;
    settings_.mag_alert_threshold = *threshold;
    settings_.nearby_radius_km = *radius;
    settings_.nearby_min_mag = *nearby_mag;
    // The quakes tab has a threshold text of its own, which would go on showing the old number. It
    // is set from the stored value, not from the text typed here.
    tab_quakes_->set_threshold_text(qtext(plain_text(settings_.mag_alert_threshold)));
    log("SET refresh weather=" + std::to_string(settings_.refresh_weather_sec) +
        "s quakes=" + std::to_string(settings_.refresh_quakes_sec) +
        "s magAlert=" + fixed(settings_.mag_alert_threshold, 1));
    // Scheduling comes after the assignments so that the new intervals are already in settings_.
    // The alerts and the map are redrawn last, because the threshold and the nearby limits have
    // changed too.
    schedule_feeds();
    _persist_config();
    _update_overview_alerts();
    _show_map_context();
}

// Reads the configuration from the disk again instead of showing cfg_, so edits made to the file
// outside the program appear. The viewer receives finished text: it does not follow later changes,
// and each call opens another viewer.
void NimbrelApp::_open_config() {
    const JsonObject file = load_config(env_.config_path());
    auto* viewer = new ConfigViewer(qtext(pretty_json(Json(file))), this);
    viewer->show();
}

void NimbrelApp::_open_data_folder() {
    // An empty path means that no home folder was found, so there is nothing to hand to the
    // desktop.
    if (env_.data_dir.empty()) {
        env_.dialogs->error(this, "Open Folder Failed",
                            "There is no data folder: the home folder is not known.");
        return;
    }
    const QString path = qtext(env_.data_dir.string());
    // open_on_desktop reports through its return value: an empty string is success, and other text
    // is the reason shown to the user. The log line below is therefore reached only after a
    // success.
    if (const QString failure = env_.open_on_desktop(path); !failure.isEmpty()) {
        env_.dialogs->error(this, "Open Folder Failed", failure);
        return;
    }
    log("OPEN folder -> " + env_.data_dir.string());
}

}  // namespace nimbrel
