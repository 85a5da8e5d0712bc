// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/json/json.h"
#include "foundation/quakes/quake_feed.h"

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
};

// The checks a value passes before it is taken, at start-up and when the user applies it.
// Written so that not-a-number fails them.
bool valid_coordinates(double lat, double lon);
bool valid_nearby_radius(double km);  // a finite number of km, 0 or more
bool valid_magnitude(double mag);     // finite

// The settings stored in a configuration; what is missing or cannot be taken gives its default.
Settings load_settings(const JsonObject& cfg);
// Writes the settings into the configuration, keeping its other keys. The keys beyond the first
// six are written only once they differ from their defaults (or are there already), so the file
// of someone who never changes them keeps exactly its six keys.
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
