// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "foundation/config_store.h"
#include "foundation/number_text.h"
#include "foundation/settings.h"
#include "foundation/values.h"
#include "nimbrel_app.h"
#include "views/config_viewer.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"

namespace nimbrel {

QWidget* NimbrelApp::_build_settings_tab() {
    SettingsFields fields{
        .location_label = qtext(location_label),
        .lat = qtext(plain_text(lat)),
        .lon = qtext(plain_text(lon)),
        .refresh_weather_sec = qtext(plain_text(refresh_weather_sec)),
        .refresh_quakes_sec = qtext(plain_text(refresh_quakes_sec)),
        .mag_alert_threshold = qtext(plain_text(mag_alert_threshold)),
        .nearby_radius_km = qtext(plain_text(nearby_radius_km)),
        .nearby_min_mag = qtext(plain_text(nearby_min_mag)),
        .desktop_notifications = desktop_notifications,
        .config_path = qtext(env_.config_path().string()),
        .log_path = qtext(env_.log_path().string()),
    };
    tab_settings = new SettingsTab(fields, nb);
    connect(tab_settings, &SettingsTab::apply_location_requested, this,
            &NimbrelApp::_apply_location);
    connect(tab_settings, &SettingsTab::apply_settings_requested, this,
            &NimbrelApp::_apply_settings);
    connect(tab_settings, &SettingsTab::open_config_requested, this, &NimbrelApp::_open_config);
    connect(tab_settings, &SettingsTab::open_data_folder_requested, this,
            &NimbrelApp::_open_data_folder);
    connect(tab_settings, &SettingsTab::save_snapshot_requested, this, &NimbrelApp::_save_snapshot);
    connect(tab_settings, &SettingsTab::find_place_requested, this, &NimbrelApp::_find_place);
    connect(tab_settings, &SettingsTab::notifications_toggled, this,
            &NimbrelApp::_on_notifications_toggled);
    return tab_settings;
}

void NimbrelApp::_apply_location() {
    QString label = tab_settings->location_label_text().trimmed();
    if (label.isEmpty()) label = DEFAULT_LOCATION_LABEL;
    const std::optional<double> new_lat = read_decimal_field(tab_settings->lat_text());
    const std::optional<double> new_lon = read_decimal_field(tab_settings->lon_text());
    if (!new_lat || !new_lon) {
        env_.dialogs->error(this, "Invalid Input", "Latitude and Longitude must be numeric.");
        return;
    }
    // Written so that not-a-number fails the check too.
    if (!(*new_lat >= -90 && *new_lat <= 90 && *new_lon >= -180 && *new_lon <= 180)) {
        env_.dialogs->error(this, "Invalid Coordinates",
                            "Latitude must be [-90, 90] and longitude [-180, 180].");
        return;
    }
    location_label = label.toStdString();
    lat = *new_lat;
    lon = *new_lon;
    cfg.set("location_label", Json(location_label));
    cfg.set("lat", Json(lat));
    cfg.set("lon", Json(lon));
    _save_config();
    log("LOCATION UPDATED -> " + location_label + " (" + fixed(lat, 4) + ", " + fixed(lon, 4) +
        ")");
    last_weather_fetch = 0;
    last_quakes_fetch = 0;
    _show_map_context();
    _trigger_fetch_weather();
}

void NimbrelApp::_apply_settings() {
    // All three are read before anything is stored, so a bad field changes nothing.
    const std::optional<std::int64_t> weather =
        read_whole_field(tab_settings->refresh_weather_text());
    const std::optional<std::int64_t> quakes =
        read_whole_field(tab_settings->refresh_quakes_text());
    const std::optional<double> threshold = read_decimal_field(tab_settings->threshold_text());
    if (!weather || !quakes || !threshold || !std::isfinite(*threshold)) {
        env_.dialogs->error(this, "Invalid Settings",
                            "Refresh intervals and the magnitude threshold must be numbers.");
        return;
    }
    const std::optional<double> radius = read_decimal_field(tab_settings->nearby_radius_text());
    const std::optional<double> nearby_mag =
        read_decimal_field(tab_settings->nearby_min_mag_text());
    if (!radius || !(*radius >= 0) || !std::isfinite(*radius) || !nearby_mag ||
        !std::isfinite(*nearby_mag)) {
        env_.dialogs->error(this, "Invalid Settings",
                            "The nearby radius must be a number of km, 0 or more, and the "
                            "nearby minimum magnitude a number.");
        return;
    }
    refresh_weather_sec = *weather;
    refresh_quakes_sec = *quakes;
    mag_alert_threshold = *threshold;
    nearby_radius_km = *radius;
    nearby_min_mag = *nearby_mag;
    tab_quakes->set_threshold_text(qtext(plain_text(mag_alert_threshold)));
    log("SET refresh weather=" + std::to_string(refresh_weather_sec) + "s quakes=" +
        std::to_string(refresh_quakes_sec) + "s magAlert=" + fixed(mag_alert_threshold, 1));
    _persist_config();
    _update_overview_alerts();
    _show_map_context();
}

void NimbrelApp::_open_config() {
    const JsonObject file = load_config(env_.config_path());
    auto* viewer = new ConfigViewer(qtext(pretty_json(Json(file))), this);
    viewer->show();
}

void NimbrelApp::_open_data_folder() {
    if (env_.data_dir.empty()) {
        env_.dialogs->error(this, "Open Folder Failed",
                            "There is no data folder: the home folder is not known.");
        return;
    }
    const QString path = qtext(env_.data_dir.string());
    if (const QString failure = env_.open_folder(path); !failure.isEmpty()) {
        env_.dialogs->error(this, "Open Folder Failed", failure);
        return;
    }
    log("OPEN folder -> " + env_.data_dir.string());
}

}  // namespace nimbrel
