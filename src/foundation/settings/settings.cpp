// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/settings/settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"

namespace nimbrel {

// A missing key and a stored null are answered here; any other kind goes to safe_float, with dflt
// for what it cannot read.
double fractional_setting(const JsonObject& cfg, std::string_view key, double dflt) {
    const Json* value = cfg.find(key);
    if (value == nullptr || value->is_null()) return dflt;
    // The result is dereferenced untested, so this relies on safe_float giving a value whenever it
    // is handed a default.
    return *safe_float(value, dflt);
}

// Each stored kind has its own conversion, and each that can fail falls back to dflt; null, arrays
// and objects match no branch and reach the last return.
std::int64_t whole_setting(const JsonObject& cfg, std::string_view key, std::int64_t dflt) {
    const Json* value = cfg.find(key);
    if (value == nullptr) return dflt;
    if (value->is_int()) return value->as_int();
    if (value->is_bool()) return value->as_bool() ? 1 : 0;
    // A stored 90.7 gives 90; a number with no whole part to give, such as an infinity, leaves the
    // optional empty and so gives dflt.
    if (value->is_double()) return cut_to_whole(value->as_double()).value_or(dflt);
    // Stricter than the branch above: blanks around the text are dropped, but the text "90.7" is
    // not sign and digits and gives dflt, where the number 90.7 gives 90.
    if (value->is_string()) return parse_whole(trim_ascii(value->as_string())).value_or(dflt);
    return dflt;
}

// Unlike whole_setting, nothing is converted: a stored 1 or the text "true" gives dflt.
bool flag_setting(const JsonObject& cfg, std::string_view key, bool dflt) {
    const Json* value = cfg.find(key);
    return value != nullptr && value->is_bool() ? value->as_bool() : dflt;
}

// Only a missing key, null, an array or an object gives dflt. An empty text that is stored stays
// empty, so a cleared field is not filled again with its default.
std::string text_setting(const JsonObject& cfg, std::string_view key, std::string dflt) {
    const Json* value = cfg.find(key);
    if (value == nullptr || value->is_null() || value->is_array() || value->is_object())
        return dflt;
    return plain_text(*value);
}

bool valid_latitude(double lat) {
    return lat >= -90 && lat <= 90;
}

bool valid_longitude(double lon) {
    return lon >= -180 && lon <= 180;
}

bool valid_coordinates(double lat, double lon) {
    return valid_latitude(lat) && valid_longitude(lon);
}

// The first comparison already fails for not-a-number; isfinite is there to refuse infinity, which
// is above 0.
bool valid_nearby_radius(double km) {
    return km >= 0 && std::isfinite(km);
}

bool valid_magnitude(double mag) {
    return std::isfinite(mag);
}

// Level 1 is refused although 0 and 2 pass, and 4.5 fails because its floor is 4. The argument is
// a double because SettingRow::check takes one for whole fields too.
bool valid_shaking_level(double level) {
    return level == 0 || (level >= 2 && level <= 8 && level == std::floor(level));
}

// Exact comparison is sound here because the choices are small whole numbers, which a double holds
// exactly: 30, 365 and 0 pass, 364 does not.
bool valid_keep_days(double days) {
    for (const KeepChoice& choice : ARCHIVE_KEEP_CHOICES)
        if (days == static_cast<double>(choice.days)) return true;
    return false;
}

// The checks narrow step by step: scheme and length, then the host alone, then every character
// after the scheme, then the port. The 200 characters include the scheme, which must be in lower
// case.
bool valid_alert_server(std::string_view address) {
    constexpr std::string_view SCHEME = "https://";
    if (!address.starts_with(SCHEME) || address.size() > 200) return false;
    const std::string_view rest = address.substr(SCHEME.size());
    // With neither a port nor a path, find_first_of gives npos and substr takes the whole rest as
    // the host.
    const std::string_view host = rest.substr(0, rest.find_first_of(":/"));
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    // The cast matters: isalnum is undefined for the negative values that a signed char gives for
    // bytes from 0x80 up.
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    // This second pass covers port and path as well, where more characters are allowed than in a
    // host. As unsigned values, bytes of non-ASCII text are 0x80 or more and are refused with the
    // control characters.
    for (const char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= ' ' || u >= 0x7f || c == '@' || c == '?' || c == '#' || c == '\\') return false;
    }
    const std::size_t colon = rest.find(':');
    // A colon after the first slash belongs to the path: in "a.org/x:y" the colon is at 7 and the
    // slash at 5, so there is no port to check. Without a slash, find gives npos, no colon is
    // greater, and the port is checked.
    if (colon == std::string_view::npos || colon > rest.find('/')) return true;
    // For "a.org:8443/x" the length is 10 - 5 - 1 = 4. Without a slash the count is huge and
    // substr stops at the end of the text.
    const std::string_view port = rest.substr(colon + 1, rest.find('/') - colon - 1);
    // The test for empty is needed because all_of holds for an empty range; it refuses "a.org:"
    // and "a.org:/x".
    return !port.empty() && port.size() <= 5 &&
           std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; });
}

bool valid_ntfy_topic(std::string_view topic) {
    // all_of holds for an empty text, so emptiness is tested apart; the default ntfy_topic, which
    // is empty, therefore does not pass.
    return !topic.empty() && topic.size() <= 64 && std::ranges::all_of(topic, [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// "7:05" gives 7 * 60 + 5 = 425 and "22:00" gives 1320. One or two digits of hours are taken, but
// "7:5" is refused because two characters must follow the colon.
std::optional<int> clock_minute(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return std::nullopt;
    int hours = 0, minutes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == colon) continue;
        // A second colon is refused here too, since only the first one is skipped. The length
        // check above leaves at most two digits a part, so neither sum can overflow.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        int& part = i < colon ? hours : minutes;
        part = part * 10 + (text[i] - '0');
    }
    if (hours > 23 || minutes > 59) return std::nullopt;
    return hours * 60 + minutes;
}

namespace {

using G = SettingGroup;
using W = Written;
using R = Reaction;

// What the Settings tab says of a value it refuses.
constexpr const char* COORDINATES = "Latitude must be [-90, 90] and longitude [-180, 180].";
// Shared by both interval rows and the threshold row. The interval rows have no check, so they are
// refused only when the text gives no whole number.
constexpr const char* REFRESH = "Refresh intervals and the magnitude threshold must be numbers.";
constexpr const char* NEARBY =
    "The nearby radius must be a number of km, 0 or more, and the nearby minimum magnitude a "
    "number.";

// clang-format off
const SettingRow SETTINGS[] = {
    // key, field, group, written, reactions; check, checked at start, refused (title, text)
    {"location_label", &Settings::location_label, G::Location, W::Always, R::MoveWatchedPlace},
    {"lat", &Settings::lat, G::Location, W::Always, R::MoveWatchedPlace,
     valid_latitude, false, "Invalid Coordinates", COORDINATES},
    {"lon", &Settings::lon, G::Location, W::Always, R::MoveWatchedPlace,
     valid_longitude, false, "Invalid Coordinates", COORDINATES},
    {"refresh_weather_sec", &Settings::refresh_weather_sec, G::Refresh, W::Always, R::Reschedule,
     nullptr, false, "Invalid Settings", REFRESH},
    {"refresh_quakes_sec", &Settings::refresh_quakes_sec, G::Refresh, W::Always, R::Reschedule,
     nullptr, false, "Invalid Settings", REFRESH},
    {"mag_alert_threshold", &Settings::mag_alert_threshold, G::Refresh, W::Always,
     R::ShowThreshold | R::WeighAlerts, valid_magnitude, false, "Invalid Settings", REFRESH},
    {"nearby_radius_km", &Settings::nearby_radius_km, G::Refresh, W::OnceChanged, R::WeighAlerts,
     valid_nearby_radius, true, "Invalid Settings", NEARBY},
    {"nearby_min_mag", &Settings::nearby_min_mag, G::Refresh, W::OnceChanged, R::WeighAlerts,
     valid_magnitude, true, "Invalid Settings", NEARBY},
    // Read whenever a notification goes out, or the window is closed.
    {"desktop_notifications", &Settings::desktop_notifications, G::Alerts, W::OnceChanged},
    {"warn_wind_ahead", &Settings::warn_wind_ahead, G::Alerts, W::OnceChanged, R::ShowWindAhead},
    {"notification_sound", &Settings::notification_sound, G::Alerts, W::OnceChanged},
    {"keep_in_tray", &Settings::keep_in_tray, G::Desktop, W::OnceChanged},
    {"quake_feed", &Settings::quake_feed, G::Feed, W::OnceChanged,
     R::Reschedule | R::FetchQuakes},
    {"warnings_notify_from", &Settings::warnings_notify_from, G::Alerts, W::OnceChanged,
     R::ShowWarnings},
    {"warn_air", &Settings::warn_air, G::Alerts, W::OnceChanged, R::ShowWarnings},
    // Checked by valid_alert_server, at start-up too, where a text that fails gives the default.
    {"alert_server", &Settings::alert_server, G::Alerts, W::OnceChanged, R::Reschedule},
    {"warnings_both_sources", &Settings::warnings_both_sources, G::Alerts, W::OnceChanged,
     R::Reschedule},
    // Read whenever a notice goes out; the times are checked by clock_minute, at start-up too.
    {"quiet_hours", &Settings::quiet_hours, G::Alerts, W::OnceChanged},
    {"quiet_from", &Settings::quiet_from, G::Alerts, W::OnceChanged},
    {"quiet_until", &Settings::quiet_until, G::Alerts, W::OnceChanged},
    // Read whenever a notice goes out; checked when applied (the secrets are kept apart).
    {"ntfy_on", &Settings::ntfy_on, G::Alerts, W::OnceChanged},
    {"ntfy_server", &Settings::ntfy_server, G::Alerts, W::OnceChanged},
    {"ntfy_topic", &Settings::ntfy_topic, G::Alerts, W::OnceChanged},
    {"hook_on", &Settings::hook_on, G::Alerts, W::OnceChanged},
    {"hook_url", &Settings::hook_url, G::Alerts, W::OnceChanged},
    {"shaking_alert_level", &Settings::shaking_alert_level, G::Alerts, W::OnceChanged,
     R::WeighAlerts, valid_shaking_level, true},
    {"temperature_unit", &Settings::temperature_unit, G::Units, W::OnceChanged, R::ShowUnits},
    {"wind_unit", &Settings::wind_unit, G::Units, W::OnceChanged, R::ShowUnits},
    {"precipitation_unit", &Settings::precipitation_unit, G::Units, W::OnceChanged, R::ShowUnits},
    {"distance_unit", &Settings::distance_unit, G::Units, W::OnceChanged, R::ShowUnits},
    {"quake_archive", &Settings::quake_archive, G::Feed, W::OnceChanged, R::ShowQuakeArchive},
    {"archive_keep_days", &Settings::archive_keep_days, G::Archive, W::OnceChanged,
     R::KeepArchive, valid_keep_days, true},
};
// clang-format on

// Reads one row's value into `s` from the configuration.
struct Reader {
    // Holds references only, so a Reader must not outlive the visit it is made for; std::visit
    // picks the overload by the type of the row's field.
    const JsonObject& cfg;
    const SettingRow& row;
    Settings& s;

    // The default is read from a fresh Settings{}, so it is stated only once, in the struct. The
    // lat and lon rows leave checked_at_start off because load_settings judges them together.
    void operator()(double Settings::*field) const {
        const double value = fractional_setting(cfg, row.key, Settings{}.*field);
        s.*field = row.checked_at_start && !passes(row, value) ? Settings{}.*field : value;
    }
    // The check sees the value after it was cut to a whole one: a stored shaking level of 4.6
    // becomes 4 and passes, while 9 fails and gives the default 4.
    void operator()(std::int64_t Settings::*field) const {
        const std::int64_t value = whole_setting(cfg, row.key, Settings{}.*field);
        s.*field = row.checked_at_start && !passes(row, static_cast<double>(value))
                       ? Settings{}.*field
                       : value;
    }
    // No row check applies to text; load_settings tests the alert server and the quiet times once
    // all rows are read.
    void operator()(std::string Settings::*field) const {
        s.*field = text_setting(cfg, row.key, Settings{}.*field);
    }
    void operator()(bool Settings::*field) const {
        s.*field = flag_setting(cfg, row.key, Settings{}.*field);
    }
    void operator()(QuakeFeed Settings::*field) const {
        // Stored as the feed's name; a name of no feed, or no text at all, gives the default.
        const Json* value = cfg.find(row.key);
        s.*field = value != nullptr && value->is_string()
                       ? parse_quake_feed(value->as_string()).value_or(Settings{}.*field)
                       : Settings{}.*field;
    }
};

// The defaults are built once, on the first call, and compared by differs, so "default" here means
// exactly equal.
bool is_default(const Settings& s, const SettingRow& row) {
    static const Settings defaults;
    return !differs(s, defaults, row);
}

// Takes a number field's text into the row's field; false when it gives no value the row takes.
struct TextReader {
    const std::string& text;
    const SettingRow& row;
    Settings& s;

    // The field is assigned only after both tests, so a refused text leaves the setting as it was.
    bool operator()(double Settings::*field) const {
        const std::optional<double> value = parse_decimal(text);
        if (!value || !passes(row, *value)) return false;
        s.*field = *value;
        return true;
    }
    // Text is read as a decimal first and then cut, so "90.7" is taken as 90, as a stored number
    // would be. The check is made on the cut value.
    bool operator()(std::int64_t Settings::*field) const {
        const std::optional<double> number = parse_decimal(text);
        const std::optional<std::int64_t> value = number ? cut_to_whole(*number) : std::nullopt;
        if (!value || !passes(row, static_cast<double>(*value))) return false;
        s.*field = *value;
        return true;
    }
    // The two overloads above are exact matches and win over this template, which catches text,
    // flag and feed fields and leaves them unchanged.
    template <typename Other>
    bool operator()(Other) const {
        return true;  // not a number field: set by its own box or choice
    }
};

void store_row(const Settings& s, const SettingRow& row, JsonObject& cfg) {
    // A key already in the file is rewritten even with the default. Otherwise, after
    // archive_keep_days went from 365 to 30 and back, the file would still say 30 and the next
    // start would read it.
    if (row.written == Written::Always || !is_default(s, row) || cfg.find(row.key) != nullptr)
        cfg.set(std::string(row.key), setting_json(s, row));
}

}  // namespace

// One generic lambda serves every kind of field, as the same member pointer is applied to both
// sides. Doubles are compared exactly, with no tolerance.
bool differs(const Settings& a, const Settings& b, const SettingRow& row) {
    return std::visit([&](auto field) { return !(a.*field == b.*field); }, row.field);
}

// The reactions form a set, so moving both lat and lon yields MoveWatchedPlace once; a row without
// reactions adds nothing.
Reactions reactions_between(const Settings& before, const Settings& after) {
    Reactions due;
    for (const SettingRow& row : SETTINGS)
        if (differs(before, after, row)) due |= row.reactions;
    return due;
}

// Starts from a copy of the given settings, so other groups and fields that are not numbers carry
// over. After a refusal the copy already holds the rows read before it, so look at `refused`
// before using the settings.
GroupRead read_group(const Settings& settings, SettingGroup group,
                     const std::function<std::string(std::string_view key)>& field_text) {
    GroupRead read{settings};
    for (const SettingRow& row : SETTINGS) {
        if (row.group != group) continue;
        const std::string text = field_text(row.key);
        if (!std::visit(TextReader{text, row, read.settings}, row.field)) {
            // The pointer leads into the static table, so it stays valid after this function
            // returns.
            read.refused = &row;
            return read;
        }
    }
    return read;
}

// Takes its checks from the table, so the row returned carries the title and text to show. Both
// keys must stay in the table, as setting_row aborts on an unknown one.
const SettingRow* refused_location(double lat, double lon) {
    if (!passes(setting_row("lat"), lat)) return &setting_row("lat");
    if (!passes(setting_row("lon"), lon)) return &setting_row("lon");
    return nullptr;
}

Units units_of(const Settings& s) {
    // The values are matched by position, so their order must follow that of Units.
    return {temperature_unit_named(s.temperature_unit), wind_unit_named(s.wind_unit),
            precipitation_unit_named(s.precipitation_unit), distance_unit_named(s.distance_unit)};
}

std::span<const SettingRow> setting_table() {
    return SETTINGS;
}

// Searches the table from the top and returns a reference into it, which stays valid while the
// program runs.
const SettingRow& setting_row(std::string_view key) {
    for (const SettingRow& row : SETTINGS)
        if (row.key == key) return row;
    std::abort();  // a key of no setting is a fault of ours
}

bool passes(const SettingRow& row, double value) {
    return row.check == nullptr || row.check(value);
}

Json setting_json(const Settings& s, const SettingRow& row) {
    return std::visit(
        [&s](auto field) {
            // A feed is stored by its name, which Reader turns back with parse_quake_feed. The
            // branch is chosen at compile time for each field type, and both give a Json, as
            // std::visit needs one result type.
            if constexpr (std::is_same_v<decltype(field), QuakeFeed Settings::*>)
                return Json(quake_feed_name(s.*field));
            else
                return Json(s.*field);
        },
        row.field);
}

std::string setting_text(const Settings& s, const SettingRow& row) {
    return plain_text(setting_json(s, row));
}

// Every row is read first, since the place can be judged only when both coordinates are in; the
// checks no row makes follow.
Settings load_settings(const JsonObject& cfg) {
    Settings s;
    for (const SettingRow& row : SETTINGS) std::visit(Reader{cfg, row, s}, row.field);
    // A watched place off the globe (NaN and infinities among it) would be asked of the services
    // and saved back: it is checked as every other place is, and the default is watched instead.
    if (!valid_coordinates(s.lat, s.lon)) {
        // One bad coordinate resets all three fields. With a latitude of 95 and a good longitude,
        // keeping the rest would put the old label on a mixed-up place.
        const Settings defaults;
        s.location_label = defaults.location_label;
        s.lat = defaults.lat;
        s.lon = defaults.lon;
    }
    if (!valid_alert_server(s.alert_server)) s.alert_server = DEFAULT_ALERT_SERVER;
    // The two times are mended separately: a bad start leaves a good end as the user set it.
    if (!clock_minute(s.quiet_from)) s.quiet_from = DEFAULT_QUIET_FROM;
    if (!clock_minute(s.quiet_until)) s.quiet_until = DEFAULT_QUIET_UNTIL;
    return s;
}

// The three rows of this group are written always, so the place is stored even when it is the
// default; unapplied changes in other groups stay out of the file.
void store_location(const Settings& s, JsonObject& cfg) {
    for (const SettingRow& row : SETTINGS)
        if (row.group == SettingGroup::Location) store_row(s, row, cfg);
}

void store_settings(const Settings& s, JsonObject& cfg) {
    // A bad stored value that load_settings replaced is overwritten here with its default, because
    // its key is already in the configuration.
    for (const SettingRow& row : SETTINGS) store_row(s, row, cfg);
}

}  // namespace nimbrel
