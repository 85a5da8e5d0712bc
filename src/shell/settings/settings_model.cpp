// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings/settings_model.h"

#include <algorithm>

#include "foundation/settings/config_store.h"

namespace nimbrel {

// Holds the settings, the list of other places and the configuration they are stored in, and turns
// each change into a queued save followed by signals. An operation copies the current settings,
// edits the copy and passes it to commit(), which compares, replaces, saves and then signals; the
// operations on places go through save_places() instead. Listeners are told last, so what they
// read back is already new. The constructor relies on the order in which the members are declared:
// the path is needed to load the configuration, which gives the settings, whose label is needed to
// load the places.
SettingsModel::SettingsModel(std::filesystem::path config_path, SaveQueue& saves, QObject* parent)
    : QObject(parent),
      path_(std::move(config_path)),
      saves_(saves),
      cfg_(load_config(path_)),
      settings_(load_settings(cfg_)),
      places_(load_places(cfg_, settings_.location_label)) {}

// Writes the settings into the configuration that was loaded, not into an empty one, so its other
// entries stay. PlaceOnly leaves the stored values of the remaining settings as they are.
void SettingsModel::save(Saved saved) {
    if (saved == Saved::PlaceOnly)
        store_location(settings_, cfg_);
    else
        store_settings(settings_, cfg_);
    // The flush to the disk takes up to several milliseconds: too long for the UI thread.
    saves_.save(cfg_, path_);
}

void SettingsModel::commit(Settings next, Reactions always, Saved saved) {
    // Worked out before the settings are replaced; afterwards there would be no difference left to
    // find. The reactions in `always` join in even when no value changed.
    const Reactions due = reactions_between(settings_, next) | always;
    settings_ = std::move(next);
    save(saved);
    react(due);
}

void SettingsModel::react(Reactions due) {
    // Each reaction's signal, in the order of REACTIONS.
    using Signal = void (SettingsModel::*)();
    static constexpr Signal SIGNALS[] = {
        &SettingsModel::location_changed,        &SettingsModel::threshold_changed,
        &SettingsModel::schedule_changed,        &SettingsModel::quake_feed_changed,
        &SettingsModel::quake_archive_changed,   &SettingsModel::archive_keep_changed,
        &SettingsModel::units_changed,           &SettingsModel::wind_ahead_changed,
        &SettingsModel::warning_options_changed, &SettingsModel::alert_rules_applied,
    };
    // Catches a list of the wrong length, not one in the wrong order: signals and reactions are
    // paired by index, so a new reaction needs its signal at the same position.
    static_assert(std::size(SIGNALS) == std::size(REACTIONS));
    for (std::size_t i = 0; i < std::size(REACTIONS); ++i) {
        if (!due.has(REACTIONS[i])) continue;
        // Taken out first: GCC 12's bounds sanitizer misreads `this->*SIGNALS[i]`.
        const Signal signal = SIGNALS[i];
        emit(this->*signal)();
    }
}

void SettingsModel::apply_location(std::string label, double lat, double lon) {
    Settings next = settings_;
    next.location_label = std::move(label);
    next.lat = lat;
    next.lon = lon;
    commit(std::move(next), Reaction::MoveWatchedPlace, Saved::PlaceOnly);
}

// Takes five fields from `read` and ignores the others, so nothing else in it can overwrite a
// current setting.
void SettingsModel::apply_refresh(const Settings& read) {
    Settings next = settings_;
    next.refresh_weather_sec = read.refresh_weather_sec;
    next.refresh_quakes_sec = read.refresh_quakes_sec;
    next.mag_alert_threshold = read.mag_alert_threshold;
    next.nearby_radius_km = read.nearby_radius_km;
    next.nearby_min_mag = read.nearby_min_mag;
    commit(std::move(next), Reaction::ShowThreshold | Reaction::Reschedule | Reaction::WeighAlerts);
}

void SettingsModel::set_threshold(double magnitude) {
    Settings next = settings_;
    next.mag_alert_threshold = magnitude;
    commit(std::move(next), Reaction::ShowThreshold | Reaction::WeighAlerts);
}

void SettingsModel::set_shaking_level(std::int64_t level) {
    Settings next = settings_;
    next.shaking_alert_level = level;
    commit(std::move(next), Reaction::WeighAlerts);
}

// Replaces the settings as a whole, so `changed` must start as a fresh copy of values(); an older
// copy would undo changes made since.
void SettingsModel::set(Settings changed) {
    // A choice made again is no change: nothing is written.
    const auto same = [&](const SettingRow& row) { return !differs(settings_, changed, row); };
    if (std::ranges::all_of(setting_table(), same)) return;
    commit(std::move(changed), {});
}

void SettingsModel::_persist_config() {
    save(Saved::All);
}

bool SettingsModel::add_place(SavedPlace place) {
    if (places_.size() >= MAX_OTHER_PLACES) return false;
    // The watched place's label is taken too, so no added place can share its name.
    std::vector<std::string> taken = {settings_.location_label};
    for (const SavedPlace& p : places_) taken.push_back(p.label);
    place.label = unique_label(place.label, taken);
    places_.push_back(std::move(place));
    save_places(Saved::All);
    return true;
}

void SettingsModel::remove_place(std::size_t index) {
    if (index >= places_.size()) return;
    places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(index));
    save_places(Saved::All);
}

void SettingsModel::move_place(std::size_t index, int step) {
    // Signed, so that a step up from the first place can be seen: index 0 with step -1 gives -1
    // and is refused. Among three places, index 2 with step 1 gives 3, also refused.
    const auto to = static_cast<std::ptrdiff_t>(index) + step;
    if (index >= places_.size() || to < 0 || to >= static_cast<std::ptrdiff_t>(places_.size()))
        return;
    std::swap(places_[index], places_[static_cast<std::size_t>(to)]);
    save_places(Saved::All);
}

// Swaps the chosen place with the watched one, so the list keeps its length. It does not use
// commit(), because one save must carry both the new list and the new watched place.
void SettingsModel::watch_place(std::size_t index) {
    if (index >= places_.size()) return;
    SavedPlace chosen = std::move(places_[index]);
    places_[index] = {settings_.location_label, settings_.lat, settings_.lon};
    Settings next = settings_;
    next.location_label = std::move(chosen.label);
    next.lat = chosen.lat;
    next.lon = chosen.lon;
    const Reactions due = reactions_between(settings_, next) | Reaction::MoveWatchedPlace;
    // Must precede save_places(), which stores these settings and then emits places_changed to
    // listeners that may read them.
    settings_ = std::move(next);
    // The list first: the place watched before is one beside the watched one by then.
    save_places(Saved::PlaceOnly);
    react(due);
}

void SettingsModel::save_places(Saved saved) {
    store_places(places_, cfg_);
    save(saved);
    emit places_changed();
}

}  // namespace nimbrel
