// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_model.h"

#include "foundation/settings/config_store.h"

namespace nimbrel {

// Keeps the settings in memory beside the configuration they were loaded from, and writes every
// change back through one save path. A setter changes settings_, then save copies the values into
// cfg_ and hands cfg_ with its path to the save queue. Signals tell the rest of the program what
// changed, and most go out after the save has been queued. The constructor loads in steps that
// depend on each other: path_ takes the moved path, cfg_ is read from path_, and settings_ from
// cfg_, so the members must stay declared in that order.
SettingsModel::SettingsModel(std::filesystem::path config_path, SaveQueue& saves, QObject* parent)
    : QObject(parent),
      path_(std::move(config_path)),
      saves_(saves),
      cfg_(load_config(path_)),
      settings_(load_settings(cfg_)) {}

void SettingsModel::save(bool place_only) {
    if (place_only)
        store_location(settings_, cfg_);
    else
        store_settings(settings_, cfg_);
    // The flush to the disk takes up to several milliseconds: too long for the UI thread.
    saves_.save(cfg_, path_);
}

void SettingsModel::apply_location(std::string label, double lat, double lon) {
    settings_.location_label = std::move(label);
    settings_.lat = lat;
    settings_.lon = lon;
    save(true);
    emit location_changed();
}

void SettingsModel::apply_refresh(std::int64_t weather_sec, std::int64_t quakes_sec,
                                  double threshold, double nearby_radius_km,
                                  double nearby_min_mag) {
    // The values are stored as they come, with no range check, so the caller must have validated
    // them. All five are set before the first signal, so a directly connected slot sees the whole
    // new set.
    settings_.refresh_weather_sec = weather_sec;
    settings_.refresh_quakes_sec = quakes_sec;
    settings_.mag_alert_threshold = threshold;
    settings_.nearby_radius_km = nearby_radius_km;
    settings_.nearby_min_mag = nearby_min_mag;
    emit threshold_changed(threshold);
    emit refresh_applied();
    save(false);
    emit alert_rules_applied();
}

void SettingsModel::set_threshold(double magnitude) {
    settings_.mag_alert_threshold = magnitude;
    emit threshold_changed(magnitude);
    save(false);
    emit alert_rules_applied();
}

void SettingsModel::set_quake_feed(QuakeFeed feed) {
    // Choosing the feed already in use neither queues a save nor emits a signal.
    if (feed == settings_.quake_feed) return;
    settings_.quake_feed = feed;
    save(false);
    emit quake_feed_changed();
}

void SettingsModel::set_flag(bool Settings::*flag, bool on) {
    settings_.*flag = on;
    save(false);
    // Flags are told apart by their member pointer. Only these two have a signal; another flag is
    // just stored and saved.
    if (flag == &Settings::warn_wind_ahead) emit wind_ahead_changed();
    if (flag == &Settings::warn_air) emit warning_options_changed();
}

void SettingsModel::set_choice(std::string Settings::*field, std::string value) {
    settings_.*field = std::move(value);
    save(false);
    if (field == &Settings::warnings_notify_from) emit warning_options_changed();
}

void SettingsModel::set_shaking_level(std::int64_t level) {
    settings_.shaking_alert_level = level;
    save(false);
    emit alert_rules_applied();
}

void SettingsModel::persist() {
    save(false);
}

}  // namespace nimbrel
