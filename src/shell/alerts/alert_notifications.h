// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "foundation/alerts/alert_rules.h"
#include "foundation/files/save_queue.h"
#include "foundation/geo/geo.h"
#include "foundation/json/json.h"
#include "foundation/places/place_alerts.h"
#include "foundation/records.h"
#include "foundation/settings/settings.h"
#include "foundation/warnings/warning_notices.h"

namespace nimbrel {

class Notifier;
struct DesktopNotification;

// The alerts told to the desktop: which are news, what was told (kept in a file across runs, so
// that a restart tells only news), the notifier, and the event each notification told of.
class AlertNotifications : public QObject {
    Q_OBJECT

  public:
    // Takes over the notifier. What was told is read from `told_path` and saved there through
    // `saves` whenever it changes.
    AlertNotifications(Notifier* notifier, SaveQueue& saves, std::filesystem::path told_path,
                       QObject* parent);

    // Tells the desktop of the alerts that are news since the last evaluation, if the settings
    // allow it; what counts as told is kept either way. Until a quake result has come in this
    // run (`quakes_heard`), the quake alerts told before the start stand on their own.
    void update(const AlertState& state, const std::vector<QuakeEvent>& quakes,
                const std::optional<WeatherSnapshot>& weather, const Settings& settings,
                bool quakes_heard);

    // The forecast's wind warning for the watched place, empty for none: told once a spell (again
    // once it has ended and a new one comes, or the place changes), when the settings allow it.
    void update_wind_ahead(const std::string& warning, const Settings& settings);

    // The official warnings in force at the watched place: each told once, as WarningNotices
    // says, at or above the level the settings name; Extreme and Severe ask to stay on screen.
    void update_warnings(const std::vector<OfficialWarning>& in_force, const Settings& settings);

    // The air's warning for the watched place, empty for none: told once a spell, as the wind's.
    void update_air(const std::string& warning, const Settings& settings);

    // What holds at a place beside the watched one and was not told of it yet (PlaceNews), each
    // notification naming the place, when the settings allow it. Each stands alone: one place's
    // does not replace another's. keep_places, called after the places were weighed, keeps it.
    void update_place(const std::string& label, const PlaceAlert& alert,
                      const std::vector<QuakeEvent>& quakes, const Settings& settings);
    // Forgets what was told of places no longer listed, and keeps the rest in the file of what
    // was told.
    void keep_places(const std::vector<std::string>& labels);

    // A notice that is no alert, told whatever the settings say: the user's own act asked for it.
    void tell(const QString& summary, const QString& body);

    // The event the last notification of the kind told of; none for wind.
    const std::optional<QuakeEvent>& told_event(AlertKind kind) const {
        return told_events_[static_cast<std::size_t>(kind)];
    }

  signals:
    // The user chose a notification's "Show".
    void activated(nimbrel::AlertKind kind);

  private:
    void remember_told();

    Notifier* notifier_;
    SaveQueue& saves_;
    std::filesystem::path told_path_;
    AlertTracker tracker_;
    JsonObject told_saved_;
    // The place whose wind spell was last told, while that spell lasts.
    std::optional<GeoPoint> wind_spell_at_;
    std::optional<GeoPoint> air_spell_at_;
    WarningNotices warnings_told_;
    PlaceNews places_told_;
    std::array<std::optional<QuakeEvent>, ALERT_KIND_COUNT> told_events_;
};

}  // namespace nimbrel
