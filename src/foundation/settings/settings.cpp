// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/settings/settings.h"

#include <cmath>

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"

namespace nimbrel {

double fractional_setting(const JsonObject& cfg, std::string_view key, double dflt) {
    const Json* value = cfg.find(key);
    if (value == nullptr || value->is_null()) return dflt;
    return *safe_float(value, dflt);
}

std::int64_t whole_setting(const JsonObject& cfg, std::string_view key, std::int64_t dflt) {
    const Json* value = cfg.find(key);
    if (value == nullptr) return dflt;
    if (value->is_int()) return value->as_int();
    if (value->is_bool()) return value->as_bool() ? 1 : 0;
    if (value->is_double()) return cut_to_whole(value->as_double()).value_or(dflt);
    if (value->is_string()) return parse_whole(trim_ascii(value->as_string())).value_or(dflt);
    return dflt;
}

bool flag_setting(const JsonObject& cfg, std::string_view key, bool dflt) {
    const Json* value = cfg.find(key);
    return value != nullptr && value->is_bool() ? value->as_bool() : dflt;
}

std::string text_setting(const JsonObject& cfg, std::string_view key, std::string dflt) {
    const Json* value = cfg.find(key);
    if (value == nullptr || value->is_null() || value->is_array() || value->is_object())
        return dflt;
    return plain_text(*value);
}

bool valid_coordinates(double lat, double lon) {
    return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

bool valid_nearby_radius(double km) {
    return km >= 0 && std::isfinite(km);
}

bool valid_magnitude(double mag) {
    return std::isfinite(mag);
}

Settings load_settings(const JsonObject& cfg) {
    Settings s;
    s.lat = fractional_setting(cfg, "lat", DEFAULT_LAT);
    s.lon = fractional_setting(cfg, "lon", DEFAULT_LON);
    s.location_label = text_setting(cfg, "location_label", DEFAULT_LOCATION_LABEL);
    s.refresh_weather_sec = whole_setting(cfg, "refresh_weather_sec", DEFAULT_REFRESH_WEATHER_SEC);
    s.refresh_quakes_sec = whole_setting(cfg, "refresh_quakes_sec", DEFAULT_REFRESH_QUAKES_SEC);
    s.mag_alert_threshold =
        fractional_setting(cfg, "mag_alert_threshold", DEFAULT_MAG_ALERT_THRESHOLD);
    s.nearby_radius_km = fractional_setting(cfg, "nearby_radius_km", DEFAULT_NEARBY_RADIUS_KM);
    if (!valid_nearby_radius(s.nearby_radius_km)) s.nearby_radius_km = DEFAULT_NEARBY_RADIUS_KM;
    s.nearby_min_mag = fractional_setting(cfg, "nearby_min_mag", DEFAULT_NEARBY_MIN_MAG);
    if (!valid_magnitude(s.nearby_min_mag)) s.nearby_min_mag = DEFAULT_NEARBY_MIN_MAG;
    s.desktop_notifications =
        flag_setting(cfg, "desktop_notifications", DEFAULT_DESKTOP_NOTIFICATIONS);
    s.warn_wind_ahead = flag_setting(cfg, "warn_wind_ahead", DEFAULT_WARN_WIND_AHEAD);
    s.notification_sound = flag_setting(cfg, "notification_sound", DEFAULT_NOTIFICATION_SOUND);
    s.keep_in_tray = flag_setting(cfg, "keep_in_tray", DEFAULT_KEEP_IN_TRAY);
    // Stored as the feed's name; a name of no feed, or no text at all, gives the default.
    if (const Json* feed = cfg.find("quake_feed"); feed != nullptr && feed->is_string())
        s.quake_feed = parse_quake_feed(feed->as_string()).value_or(DEFAULT_QUAKE_FEED);
    return s;
}

void store_location(const Settings& s, JsonObject& cfg) {
    cfg.set("location_label", Json(s.location_label));
    cfg.set("lat", Json(s.lat));
    cfg.set("lon", Json(s.lon));
}

void store_settings(const Settings& s, JsonObject& cfg) {
    store_location(s, cfg);
    cfg.set("refresh_weather_sec", Json(s.refresh_weather_sec));
    cfg.set("refresh_quakes_sec", Json(s.refresh_quakes_sec));
    cfg.set("mag_alert_threshold", Json(s.mag_alert_threshold));
    auto set_beyond = [&cfg](std::string_view key, Json value, bool is_default) {
        if (!is_default || cfg.find(key) != nullptr) cfg.set(std::string(key), std::move(value));
    };
    set_beyond("nearby_radius_km", Json(s.nearby_radius_km),
               s.nearby_radius_km == DEFAULT_NEARBY_RADIUS_KM);
    set_beyond("nearby_min_mag", Json(s.nearby_min_mag),
               s.nearby_min_mag == DEFAULT_NEARBY_MIN_MAG);
    set_beyond("desktop_notifications", Json(s.desktop_notifications),
               s.desktop_notifications == DEFAULT_DESKTOP_NOTIFICATIONS);
    set_beyond("warn_wind_ahead", Json(s.warn_wind_ahead),
               s.warn_wind_ahead == DEFAULT_WARN_WIND_AHEAD);
    set_beyond("notification_sound", Json(s.notification_sound),
               s.notification_sound == DEFAULT_NOTIFICATION_SOUND);
    set_beyond("keep_in_tray", Json(s.keep_in_tray), s.keep_in_tray == DEFAULT_KEEP_IN_TRAY);
    set_beyond("quake_feed", Json(quake_feed_name(s.quake_feed)),
               s.quake_feed == DEFAULT_QUAKE_FEED);
}

}  // namespace nimbrel
