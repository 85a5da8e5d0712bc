// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "foundation/json/json.h"
#include "foundation/quakes/quake_feed.h"
#include "foundation/text/units.h"

namespace nimbrel {

inline constexpr double DEFAULT_LAT = 37.7749;
inline constexpr double DEFAULT_LON = -122.4194;
inline constexpr const char* DEFAULT_LOCATION_LABEL = "SF Bay (Default)";
inline constexpr std::int64_t DEFAULT_REFRESH_WEATHER_SEC = 120;
inline constexpr std::int64_t DEFAULT_REFRESH_QUAKES_SEC = 180;
inline constexpr double DEFAULT_MAG_ALERT_THRESHOLD = 5.0;
// Settings beyond the first six; each is written only once it differs from its default.
inline constexpr double DEFAULT_NEARBY_RADIUS_KM = 0.0;  // 0: no nearby alert
inline constexpr double DEFAULT_NEARBY_MIN_MAG = 2.5;
inline constexpr bool DEFAULT_DESKTOP_NOTIFICATIONS = true;
inline constexpr bool DEFAULT_WARN_WIND_AHEAD = true;
inline constexpr bool DEFAULT_NOTIFICATION_SOUND = false;
inline constexpr bool DEFAULT_KEEP_IN_TRAY = false;
// The least severe official warning told to the desktop: "Extreme", "Severe", "Moderate" or
// "Minor" (anything else counts as the default).
inline constexpr const char* DEFAULT_WARNINGS_NOTIFY_FROM = "Moderate";
inline constexpr bool DEFAULT_WARN_AIR = true;
// The level of shaking expected at the place that raises the shaking alert (IV: felt indoors by
// many); 0 turns it off.
inline constexpr std::int64_t DEFAULT_SHAKING_ALERT_LEVEL = 4;
// Whether the Earthquakes tab shows the archive's events rather than the feed's.
inline constexpr bool DEFAULT_QUAKE_ARCHIVE = false;
// How many days the archive keeps what it saw; 0 keeps everything.
inline constexpr std::int64_t DEFAULT_ARCHIVE_KEEP_DAYS = 365;
// The public alert server asked for the official warnings outside the weather service's country.
inline constexpr const char* DEFAULT_ALERT_SERVER = "https://alerts.kde.org";
// Whether the weather service's places are asked there too.
inline constexpr bool DEFAULT_WARNINGS_BOTH_SOURCES = false;
// The quiet hours, off by default: from and until a time of the computer's own clock.
inline constexpr bool DEFAULT_QUIET_HOURS = false;
inline constexpr const char* DEFAULT_QUIET_FROM = "22:00";
inline constexpr const char* DEFAULT_QUIET_UNTIL = "07:00";
// The channels outside the desktop, off by default: a phone's ntfy topic and a web hook.
inline constexpr const char* DEFAULT_NTFY_SERVER = "https://ntfy.sh";
// What "Keep the archive for" offers, in days, and its words.
struct KeepChoice {
    std::int64_t days;
    const char* shown;
};
inline constexpr KeepChoice ARCHIVE_KEEP_CHOICES[] = {
    {30, "30 days"}, {365, "1 year"}, {0, "always"}};

// What the user has chosen: the place watched, the refresh intervals, the alerts.
struct Settings {
    double lat = DEFAULT_LAT;
    double lon = DEFAULT_LON;
    std::string location_label = DEFAULT_LOCATION_LABEL;
    std::int64_t refresh_weather_sec = DEFAULT_REFRESH_WEATHER_SEC;
    std::int64_t refresh_quakes_sec = DEFAULT_REFRESH_QUAKES_SEC;
    double mag_alert_threshold = DEFAULT_MAG_ALERT_THRESHOLD;
    double nearby_radius_km = DEFAULT_NEARBY_RADIUS_KM;
    double nearby_min_mag = DEFAULT_NEARBY_MIN_MAG;
    bool desktop_notifications = DEFAULT_DESKTOP_NOTIFICATIONS;
    // Whether the forecast's strong gusts in the next hours are shown and told.
    bool warn_wind_ahead = DEFAULT_WARN_WIND_AHEAD;
    // Whether a notification asks the desktop to play its sound.
    bool notification_sound = DEFAULT_NOTIFICATION_SOUND;
    // Whether closing the window leaves the program running in the tray (while there is one).
    bool keep_in_tray = DEFAULT_KEEP_IN_TRAY;
    // Which of the agency's earthquake feeds is fetched.
    QuakeFeed quake_feed = DEFAULT_QUAKE_FEED;
    std::string warnings_notify_from = DEFAULT_WARNINGS_NOTIFY_FROM;
    // Whether unhealthy air and strong sun in the next hours are shown and told.
    bool warn_air = DEFAULT_WARN_AIR;
    std::int64_t shaking_alert_level = DEFAULT_SHAKING_ALERT_LEVEL;
    bool quake_archive = DEFAULT_QUAKE_ARCHIVE;
    std::int64_t archive_keep_days = DEFAULT_ARCHIVE_KEEP_DAYS;
    // The units of the figures beyond the weather's own lines, by their stored names (a name
    // of no unit counts as the default, the first of its kind).
    std::string temperature_unit = std::string(temperature_units().front().stored);
    std::string wind_unit = std::string(wind_units().front().stored);
    std::string precipitation_unit = std::string(precipitation_units().front().stored);
    std::string distance_unit = std::string(distance_units().front().stored);
    std::string alert_server = DEFAULT_ALERT_SERVER;
    bool warnings_both_sources = DEFAULT_WARNINGS_BOTH_SOURCES;
    bool quiet_hours = DEFAULT_QUIET_HOURS;
    std::string quiet_from = DEFAULT_QUIET_FROM;
    std::string quiet_until = DEFAULT_QUIET_UNTIL;
    bool ntfy_on = false;
    std::string ntfy_server = DEFAULT_NTFY_SERVER;
    std::string ntfy_topic;
    bool hook_on = false;
    std::string hook_url;
};

// The units the settings name.
Units units_of(const Settings& settings);

// The checks a value passes before it is taken, at start-up and when the user applies it.
// Written so that not-a-number fails them.
bool valid_latitude(double lat);   // -90 to 90
bool valid_longitude(double lon);  // -180 to 180
bool valid_coordinates(double lat, double lon);
bool valid_nearby_radius(double km);     // a finite number of km, 0 or more
bool valid_magnitude(double mag);        // finite
bool valid_shaking_level(double level);  // 0 (off), or a whole level from II to VIII
bool valid_keep_days(double days);       // one of ARCHIVE_KEEP_CHOICES
// An https address of a server and nothing else: a host (and a port), an optional path, no
// user, query or fragment, nothing blank or unprintable.
bool valid_alert_server(std::string_view address);
// An ntfy topic: 1 to 64 letters, digits, '-' and '_'.
bool valid_ntfy_topic(std::string_view topic);
// "22:00": the minute of the day a time of day names (hours 0 to 23, two digits of minutes).
std::optional<int> clock_minute(std::string_view text);

// When the configuration file is given a setting's key: always (the six keys it has always
// held), or only once the setting differs from its default (or the file holds the key already),
// so that the file of someone who never changes it keeps exactly its six keys.
enum class Written { Always, OnceChanged };

// Which Apply button or box a setting belongs to; the place alone is written when it is
// applied.
enum class SettingGroup { Location, Refresh, Alerts, Desktop, Feed, Units, Archive };

// What follows when a setting changes. Each row names its own; a change runs those of the rows
// that changed, each once, in this order, and the operations of the Settings tab add those
// their steps always take.
enum class Reaction : unsigned {
    // The watched place moved: its weather anew, and what is measured from it.
    MoveWatchedPlace = 1U << 0U,
    // Every field that shows the magnitude threshold shows it.
    ShowThreshold = 1U << 1U,
    // The feeds' jobs and intervals anew.
    Reschedule = 1U << 2U,
    // Another earthquake feed: asked for at once, and the archive read at its level.
    FetchQuakes = 1U << 3U,
    // The Earthquakes tab shows the archive's events, or the feed's again.
    ShowQuakeArchive = 1U << 4U,
    // The archive keeps what it saw for as long as chosen.
    KeepArchive = 1U << 5U,
    // Every figure beyond the weather's own lines shown anew in the units chosen.
    ShowUnits = 1U << 6U,
    // The forecast's wind ahead shown, and told, or not.
    ShowWindAhead = 1U << 7U,
    // The official warnings and the air shown and told anew.
    ShowWarnings = 1U << 8U,
    // The alert rules weighed anew, as the ALERTS line's rules are when applied.
    WeighAlerts = 1U << 9U,
};
inline constexpr Reaction REACTIONS[] = {
    Reaction::MoveWatchedPlace, Reaction::ShowThreshold,    Reaction::Reschedule,
    Reaction::FetchQuakes,      Reaction::ShowQuakeArchive, Reaction::KeepArchive,
    Reaction::ShowUnits,        Reaction::ShowWindAhead,    Reaction::ShowWarnings,
    Reaction::WeighAlerts,
};

// A set of reactions.
class Reactions {
  public:
    constexpr Reactions() = default;
    constexpr Reactions(Reaction r) : bits_(static_cast<unsigned>(r)) {}  // NOLINT: a set of one
    constexpr Reactions operator|(Reactions other) const { return Reactions(bits_ | other.bits_); }
    constexpr Reactions& operator|=(Reactions other) {
        bits_ |= other.bits_;
        return *this;
    }
    constexpr bool has(Reaction r) const { return (bits_ & static_cast<unsigned>(r)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr bool operator==(const Reactions&) const = default;

  private:
    constexpr explicit Reactions(unsigned bits) : bits_(bits) {}
    unsigned bits_ = 0;
};
constexpr Reactions operator|(Reaction a, Reaction b) {
    return Reactions(a) | Reactions(b);
}

// One setting: its key in the configuration, the field of Settings it fills (its kind follows
// from the field's type; its default is that field's in Settings{}), when it is written, what
// follows when it changes, and the check a value passes when applied (and, with
// `checked_at_start`, when read at start-up; a stored value that fails gives the default) with
// what is said of a value refused when applied (one that is no number, or fails the check). A
// new setting is one row here, its field in Settings and its field on the Settings tab.
struct SettingRow {
    using Field = std::variant<double Settings::*, std::int64_t Settings::*,
                               std::string Settings::*, bool Settings::*, QuakeFeed Settings::*>;

    std::string_view key;
    Field field;
    SettingGroup group;
    Written written;
    Reactions reactions{};
    bool (*check)(double) = nullptr;
    bool checked_at_start = false;
    // The title of the message box that refuses a value, and its text.
    const char* refused_title = nullptr;
    const char* refused_text = nullptr;
};

// Every setting, in the order the configuration file is given them.
std::span<const SettingRow> setting_table();
// The row of a key; the key must be one of the table's.
const SettingRow& setting_row(std::string_view key);
// Whether a value passes the row's check (a row without one takes any).
bool passes(const SettingRow& row, double value);
// The setting as the configuration file holds it, and as the Settings tab's field shows it.
Json setting_json(const Settings& settings, const SettingRow& row);
std::string setting_text(const Settings& settings, const SettingRow& row);

// Whether the row's setting differs between the two.
bool differs(const Settings& a, const Settings& b, const SettingRow& row);
// The reactions of the rows whose settings differ between the two.
Reactions reactions_between(const Settings& before, const Settings& after);

// The settings of a group as the Settings tab's fields hold them (each field's text by its key),
// each read as its kind (a whole or a decimal number) and checked: the new settings, or the first
// row in table order whose field does not give a value it takes. Only number fields are read.
struct GroupRead {
    Settings settings;
    const SettingRow* refused = nullptr;
};
GroupRead read_group(const Settings& settings, SettingGroup group,
                     const std::function<std::string(std::string_view key)>& field_text);

// The row whose check refuses a place at these coordinates (its latitude's, then its
// longitude's), or none.
const SettingRow* refused_location(double lat, double lon);

// The settings stored in a configuration; what is missing or cannot be taken gives its default.
Settings load_settings(const JsonObject& cfg);
// Writes the settings into the configuration, keeping its other keys, each as its row says.
void store_settings(const Settings& settings, JsonObject& cfg);
// Writes only the place: label, latitude and longitude.
void store_location(const Settings& settings, JsonObject& cfg);

// How a stored setting is taken at start-up. A value that cannot be converted (null, an array
// or an object for a number, text that holds no number, a non-finite interval) gives the
// default, as does a missing key.

// A number unchanged, text that safe_float reads as a number, true / false as 1.0 / 0.0.
double fractional_setting(const JsonObject& cfg, std::string_view key, double dflt);
// A whole number unchanged, a fraction cut toward zero, text of an optional sign and digits,
// true / false as 1 / 0.
std::int64_t whole_setting(const JsonObject& cfg, std::string_view key, std::int64_t dflt);
// true / false unchanged; anything else gives the default.
bool flag_setting(const JsonObject& cfg, std::string_view key, bool dflt);
// Text unchanged; a number or true / false as its plain text.
std::string text_setting(const JsonObject& cfg, std::string_view key, std::string dflt);

}  // namespace nimbrel
