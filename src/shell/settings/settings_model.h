// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <filesystem>

#include "foundation/files/save_queue.h"
#include "foundation/json/json.h"
#include "foundation/places/places.h"
#include "foundation/settings/settings.h"

namespace nimbrel {

// The user's settings and the configuration file they live in: read at start, changed by the
// operations below (each writes the file through one path, off the UI thread) and told by
// signals to whoever shows or follows them. The values given are checked already.
class SettingsModel : public QObject {
    Q_OBJECT

  public:
    SettingsModel(std::filesystem::path config_path, SaveQueue& saves, QObject* parent = nullptr);

    const Settings& values() const { return settings_; }
    // The configuration as read, with the settings written into it as they were stored.
    const JsonObject& cfg() const { return cfg_; }

    // The watched place. Only its three keys are written.
    void apply_location(std::string label, double lat, double lon);
    // "Apply Settings": the intervals, the magnitude threshold and the nearby rule.
    void apply_refresh(std::int64_t weather_sec, std::int64_t quakes_sec, double threshold,
                       double nearby_radius_km, double nearby_min_mag);
    // A step of the Earthquakes tab's threshold field.
    void set_threshold(double magnitude);
    void set_quake_feed(QuakeFeed feed);
    // Whether the Earthquakes tab shows the archive's events; the feed is fetched all the same.
    void set_quake_archive(bool on);
    // How many days the archive keeps (0: everything).
    void set_archive_keep_days(std::int64_t days);
    // One of the boxes that take effect at once.
    void set_flag(bool Settings::*flag, bool on);
    // One of the choices that take effect at once (a text setting).
    void set_choice(std::string Settings::*field, std::string value);
    // The level of shaking that raises the alert (0: off); the alerts are weighed anew.
    void set_shaking_level(std::int64_t level);
    // Writes every setting (the close hook).
    void persist();

    // The places beside the watched one, in the user's order.
    const std::vector<SavedPlace>& places() const { return places_; }
    // Adds a place at the end, its label made unique among all places (the watched one too);
    // false when the list is full.
    bool add_place(SavedPlace place);
    void remove_place(std::size_t index);
    // Moves a place one step up (-1) or down (+1); a step past either end does nothing.
    void move_place(std::size_t index, int step);
    // The place becomes the watched one and the one watched before takes its place in the list.
    void watch_place(std::size_t index);

  signals:
    void location_changed();
    // After every "Apply Settings", whether or not a value changed.
    void refresh_applied();
    // The magnitude threshold, however it was set: each field that shows it follows.
    void threshold_changed(double magnitude);
    // The rules the alerts are weighed by were applied (the threshold, the nearby rule), whether
    // or not a value changed: the alerts are weighed anew.
    void alert_rules_applied();
    void quake_feed_changed();
    void quake_archive_changed();
    void archive_keep_changed();
    void wind_ahead_changed();
    // What is told of the official warnings and the air changed: the level warnings are told
    // from, or whether the air's warning is given.
    void warning_options_changed();
    // A unit the figures beyond the weather's own lines are shown in.
    void units_changed();
    // The list of places beside the watched one changed (added, removed, moved, swapped).
    void places_changed();

  private:
    // The one path by which the file is written: the settings (or the place alone) into the
    // configuration, then the whole configuration saved.
    void save(bool place_only);
    // The list into the configuration, then saved as above (the place alone, or everything).
    void save_places(bool place_only);

    std::filesystem::path path_;
    SaveQueue& saves_;
    JsonObject cfg_;
    Settings settings_;
    std::vector<SavedPlace> places_;
};

}  // namespace nimbrel
