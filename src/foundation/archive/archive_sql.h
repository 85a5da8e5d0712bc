// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's own helpers, shared by the files of its three jobs (storing, reading, keeping):
// how SQLite's failures become the archive's, how values go into and come out of a statement,
// and the statements each made once. Not for use outside the archive.
#pragma once

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

#include "foundation/archive/archive.h"

namespace nimbrel::archive_sql {

using Kind = ArchiveError::Kind;

inline Kind kind_of(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Kind::Damaged;
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOLFS:
        case SQLITE_PROTOCOL:
            return Kind::Unwritable;
        case SQLITE_INTERRUPT:
            return Kind::Interrupted;
        default:
            return Kind::Other;
    }
}

// Runs one request, turning what SQLite reports into the archive's own kinds of failure.
template <typename F>
auto guarded(F&& request) -> decltype(request()) {
    try {
        return request();
    } catch (const SQLite::Exception& e) {
        throw ArchiveError(kind_of(e.getErrorCode()), e.what());
    }
}

inline std::int64_t seconds_of(TimePoint t) {
    return std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
}

inline std::int64_t millis_of(TimePoint t) {
    return std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
}

inline TimePoint at_seconds(std::int64_t s) {
    return TimePoint(std::chrono::seconds(s));
}

inline TimePoint at_millis(std::int64_t ms) {
    return TimePoint(std::chrono::milliseconds(ms));
}

// A figure that is not finite is kept as unknown.
inline void bind_optional(SQLite::Statement& s, int at, const std::optional<double>& v) {
    if (v && std::isfinite(*v))
        s.bind(at, *v);
    else
        s.bind(at);
}

inline void bind_optional(SQLite::Statement& s, int at, const std::optional<std::int64_t>& v) {
    if (v)
        s.bind(at, static_cast<std::int64_t>(*v));
    else
        s.bind(at);
}

// Values that may be missing, bound one after another from `first` on (NULL for a missing one).
template <typename... Values>
void bind_optionals(SQLite::Statement& s, int first, const Values&... values) {
    int at = first;
    (bind_optional(s, at++, values), ...);
}

inline std::optional<double> real_at(SQLite::Statement& s, int at) {
    const SQLite::Column c = s.getColumn(at);
    return c.isNull() ? std::nullopt : std::optional(c.getDouble());
}

inline std::optional<std::int64_t> whole_at(SQLite::Statement& s, int at) {
    const SQLite::Column c = s.getColumn(at);
    return c.isNull() ? std::nullopt : std::optional<std::int64_t>(c.getInt64());
}

inline std::optional<std::int64_t> seconds_of(const std::optional<OfficialTime>& t) {
    return t ? std::optional(seconds_of(t->utc)) : std::nullopt;
}

inline std::optional<std::int64_t> flag_of(const std::optional<bool>& b) {
    return b ? std::optional<std::int64_t>(*b ? 1 : 0) : std::nullopt;
}

inline std::optional<std::int64_t> level_of(const std::optional<PagerLevel>& p) {
    return p ? std::optional<std::int64_t>(static_cast<std::int64_t>(*p)) : std::nullopt;
}

// Resets a statement made once when its use ends: one left standing on a row would hold the
// file's snapshot open, so that its log could never be folded back into it.
class ResetAfter {
  public:
    explicit ResetAfter(SQLite::Statement& s) : s_(s) {}
    ~ResetAfter() { s_.tryReset(); }
    ResetAfter(const ResetAfter&) = delete;
    ResetAfter& operator=(const ResetAfter&) = delete;

  private:
    SQLite::Statement& s_;
};

// The statements, each made once.
enum Stmt : std::size_t {
    FIND_PLACE,
    ADD_PLACE,
    SET_LABEL,
    PUT_READING,
    PUT_LATEST,
    GET_LATEST,
    LAST_HOUR,
    PUT_HOUR,
    PUT_WARNING,
    PUT_WARNING_PLACE,
    FIND_EVENT,
    ADD_EVENT,
    REVISE_EVENT,
    ADD_REVISION,
    PUT_FEED,
    GET_EVENT,
    STATEMENT_COUNT
};

// The columns an event is read back from, in QuakeEvent's order.
constexpr const char* EVENT_COLUMNS =
    "time, mag, place, depth_km, lat, lon, url, tsunami, alert, mmi, cdi, felt, id, updated, "
    "status, sig";

inline QuakeEvent event_at(SQLite::Statement& s) {
    QuakeEvent e{at_millis(s.getColumn(0).getInt64()),
                 real_at(s, 1),
                 s.getColumn(2).getString(),
                 real_at(s, 3),
                 s.getColumn(4).getDouble(),
                 s.getColumn(5).getDouble(),
                 s.getColumn(6).getString()};
    if (const auto t = whole_at(s, 7)) e.tsunami = *t != 0;
    if (const auto a = whole_at(s, 8); a && *a >= 0 && *a <= 3) e.alert = PagerLevel(*a);
    e.mmi = real_at(s, 9);
    e.cdi = real_at(s, 10);
    e.felt = whole_at(s, 11);
    e.id = s.getColumn(12).getString();
    if (const auto u = whole_at(s, 13)) e.updated_utc = at_millis(*u);
    e.status = s.getColumn(14).getString();
    e.sig = whole_at(s, 15);
    return e;
}

// The values of a forecast's hour that are kept, to tell whether a newer forecast changed it.
struct HourValues {
    std::optional<double> temperature_c, precipitation_probability, precipitation_mm;
    std::optional<std::int64_t> weather_code;
    std::optional<double> wind_kmh, gusts_kmh;
    bool operator==(const HourValues&) const = default;
};

inline HourValues values_of(const ForecastHour& h) {
    return {h.temperature_c,    h.precipitation_probability,
            h.precipitation_mm, h.weather_code,
            h.wind_kmh,         h.gusts_kmh};
}

}  // namespace nimbrel::archive_sql

namespace nimbrel {

// The functions the archive's view of its events calls in SQL (archive_view.cpp), registered on
// each connection: the shaking expected at a place, the distance to it, a place's text holding
// the filter's.
void register_view_functions(sqlite3* db);

}  // namespace nimbrel
