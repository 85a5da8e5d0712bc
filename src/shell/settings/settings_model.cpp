// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings/settings_model.h"

#include "foundation/settings/config_store.h"

namespace nimbrel {

SettingsModel::SettingsModel(std::filesystem::path config_path, SaveQueue& saves, QObject* parent)
    : QObject(parent),
      path_(std::move(config_path)),
      saves_(saves),
      cfg_(load_config(path_)),
      settings_(load_settings(cfg_)),
      places_(load_places(cfg_, settings_.location_label)) {}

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
    if (feed == settings_.quake_feed) return;
    settings_.quake_feed = feed;
    save(false);
    emit quake_feed_changed();
}

void SettingsModel::set_quake_archive(bool on) {
    if (on == settings_.quake_archive) return;
    settings_.quake_archive = on;
    save(false);
    emit quake_archive_changed();
}

void SettingsModel::set_archive_keep_days(std::int64_t days) {
    if (days == settings_.archive_keep_days) return;
    settings_.archive_keep_days = days;
    save(false);
    emit archive_keep_changed();
}

void SettingsModel::set_flag(bool Settings::*flag, bool on) {
    settings_.*flag = on;
    save(false);
    if (flag == &Settings::warn_wind_ahead) emit wind_ahead_changed();
    if (flag == &Settings::warn_air) emit warning_options_changed();
}

void SettingsModel::set_choice(std::string Settings::*field, std::string value) {
    settings_.*field = std::move(value);
    save(false);
    if (field == &Settings::warnings_notify_from) emit warning_options_changed();
    for (auto unit : {&Settings::temperature_unit, &Settings::wind_unit,
                      &Settings::precipitation_unit, &Settings::distance_unit})
        if (field == unit) emit units_changed();
}

void SettingsModel::set_shaking_level(std::int64_t level) {
    settings_.shaking_alert_level = level;
    save(false);
    emit alert_rules_applied();
}

void SettingsModel::persist() {
    save(false);
}

bool SettingsModel::add_place(SavedPlace place) {
    if (places_.size() >= MAX_OTHER_PLACES) return false;
    std::vector<std::string> taken = {settings_.location_label};
    for (const SavedPlace& p : places_) taken.push_back(p.label);
    place.label = unique_label(place.label, taken);
    places_.push_back(std::move(place));
    save_places(false);
    return true;
}

void SettingsModel::remove_place(std::size_t index) {
    if (index >= places_.size()) return;
    places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(index));
    save_places(false);
}

void SettingsModel::move_place(std::size_t index, int step) {
    const auto to = static_cast<std::ptrdiff_t>(index) + step;
    if (index >= places_.size() || to < 0 || to >= static_cast<std::ptrdiff_t>(places_.size()))
        return;
    std::swap(places_[index], places_[static_cast<std::size_t>(to)]);
    save_places(false);
}

void SettingsModel::watch_place(std::size_t index) {
    if (index >= places_.size()) return;
    SavedPlace chosen = std::move(places_[index]);
    places_[index] = {settings_.location_label, settings_.lat, settings_.lon};
    settings_.location_label = std::move(chosen.label);
    settings_.lat = chosen.lat;
    settings_.lon = chosen.lon;
    save_places(true);
    emit location_changed();
}

void SettingsModel::save_places(bool with_location) {
    store_places(places_, cfg_);
    save(with_location);
    emit places_changed();
}

}  // namespace nimbrel
