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
// operations below (each writes the file through one path, off the UI thread) and told by one
// signal per reaction of the settings table to whoever shows or follows them. A change runs the
// reactions of the rows that changed, each once, in the table's order of reactions; an operation
// adds those its steps always take. The values given are checked already.
class SettingsModel : public QObject {
    Q_OBJECT

  public:
    SettingsModel(std::filesystem::path config_path, SaveQueue& saves, QObject* parent = nullptr);

    const Settings& values() const { return settings_; }
    // The configuration as read, with the settings written into it as they were stored.
    const JsonObject& cfg() const { return cfg_; }

    // The watched place: its three keys are written, and it moves even when it stays.
    void apply_location(std::string label, double lat, double lon);
    // "Apply Settings": the settings of the refresh card; the schedule, the threshold and the
    // rules follow whether or not a value changed.
    void apply_refresh(const Settings& read);
    // A step of the Earthquakes tab's threshold field; the alerts are weighed anew even when it
    // stays.
    void set_threshold(double magnitude);
    // The level of shaking that raises the alert (0: off); the alerts are weighed anew.
    void set_shaking_level(std::int64_t level);
    // A setting that takes effect at once: a box, a choice, the feed, the archive's days.
    void set(Settings changed);
    // Writes every setting (the close hook).
    void _persist_config();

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
    // One per reaction (Reaction), in that order.
    void location_changed();
    // The magnitude threshold, however it was set: each field that shows it follows.
    void threshold_changed();
    void schedule_changed();
    void quake_feed_changed();
    void quake_archive_changed();
    void archive_keep_changed();
    void units_changed();
    void wind_ahead_changed();
    void warning_options_changed();
    void alert_rules_applied();
    // The list of places beside the watched one changed (added, removed, moved, swapped).
    void places_changed();

  private:
    // What the file is given of the settings: all of them, or the place alone.
    enum class Saved { All, PlaceOnly };
    // Takes the settings, saves them and runs the reactions of what changed and of `always`.
    void commit(Settings next, Reactions always, Saved saved = Saved::All);
    void react(Reactions due);
    // The one path by which the file is written.
    void save(Saved saved);
    // The list into the configuration, then saved as above.
    void save_places(Saved saved);

    std::filesystem::path path_;
    SaveQueue& saves_;
    JsonObject cfg_;
    Settings settings_;
    std::vector<SavedPlace> places_;
};

}  // namespace nimbrel
