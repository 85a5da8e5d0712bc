// SPDX-License-Identifier: GPL-3.0-or-later
// The Earthquakes tab's view of the archive, a page at a time: the order, the filter and the
// place measured from go into the query, so that a year of events never comes out whole, and
// SQLite keeps only the page's rows while it sorts.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include "foundation/archive/archive.h"
#include "foundation/archive/archive_sql.h"
#include "foundation/geo/geo.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/utf8.h"

namespace nimbrel {

using namespace archive_sql;

namespace {

double real_arg(sqlite3_value* v) {
    return sqlite3_value_double(v);
}

bool is_null(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// nimbrel_intensity(mag, depth_km, lat, lon, place_lat, place_lon): the shaking expected at the
// place, as the table's "Shaking here" has it; NULL without a magnitude.
void intensity_function(sqlite3_context* context, int, sqlite3_value** args) {
    if (is_null(args[0])) {
        sqlite3_result_null(context);
        return;
    }
    QuakeEvent e;
    e.mag = real_arg(args[0]);
    if (!is_null(args[1])) e.depth_km = real_arg(args[1]);
    e.lat = real_arg(args[2]);
    e.lon = real_arg(args[3]);
    const std::optional<double> intensity = intensity_at(e, {real_arg(args[4]), real_arg(args[5])});
    if (intensity)
        sqlite3_result_double(context, *intensity);
    else
        sqlite3_result_null(context);
}

// nimbrel_km(lat, lon, place_lat, place_lon): the distance along the surface.
void km_function(sqlite3_context* context, int, sqlite3_value** args) {
    sqlite3_result_double(context, great_circle_km({real_arg(args[0]), real_arg(args[1])},
                                                   {real_arg(args[2]), real_arg(args[3])}));
}

std::string_view text_arg(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text != nullptr
               ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(v)))
               : std::string_view();
}

// nimbrel_has(place, needle): whether the place holds the needle, case-insensitively in any
// script, as the table's place filter compares.
void has_function(sqlite3_context* context, int, sqlite3_value** args) {
    const std::u32string place = folded_for_comparison(text_arg(args[0]));
    const std::u32string needle = folded_for_comparison(text_arg(args[1]));
    sqlite3_result_int(context, place.find(needle) != std::u32string::npos ? 1 : 0);
}

// The clauses of the query's span and level.
std::string query_clauses(const EventQuery& q) {
    std::string sql;
    if (q.from) sql += " AND time >= :from";
    if (q.to) sql += " AND time <= :to";
    if (q.min_mag) sql += " AND mag >= :mag";
    if (q.significant_only) sql += " AND sig >= :sig";
    return sql;
}

constexpr const char* INTENSITY_HERE = "nimbrel_intensity(mag, depth_km, lat, lon, :hlat, :hlon)";

// And those of the view's filter.
std::string filter_clauses(const QuakeFilter& f) {
    std::string sql;
    if (f.min_mag) sql += " AND mag >= :fmag";
    if (!f.place.empty()) sql += " AND nimbrel_has(place, :needle)";
    // Felt: II or more, the level an intensity of 1.5 rounds to.
    if (f.felt_here_only) sql += std::string(" AND ") + INTENSITY_HERE + " >= 1.5";
    return sql;
}

// The order of the table: what has no value sorted by goes last, ties keep the feed's order
// (newest first); "Shaking here" sorts only what reads above I, the rest in the feed's order.
std::string order_clause(QuakeOrder order) {
    std::string newest = "time DESC, id";
    switch (order) {
        case QuakeOrder::Newest:
            return newest;
        case QuakeOrder::Strongest:
            return "mag IS NULL, mag DESC, " + newest;
        case QuakeOrder::Deepest:
            return "depth_km IS NULL, depth_km DESC, " + newest;
        case QuakeOrder::Nearest:
            return "nimbrel_km(lat, lon, :hlat, :hlon), " + newest;
        case QuakeOrder::ShakingHere: {
            const std::string i = INTENSITY_HERE;
            return "CASE WHEN " + i +
                   " > 1.0 THEN 0 WHEN mag IS NULL THEN 2 ELSE 1 END, CASE WHEN " + i +
                   " > 1.0 THEN -" + i + " END, " + newest;
        }
    }
    return newest;
}

// Binds what the statement names of the query and the view.
void bind_view(SQLite::Statement& s, const std::string& sql, const EventQuery& q,
               const EventView& v) {
    const auto names = [&sql](const char* name) { return sql.find(name) != std::string::npos; };
    if (q.from) s.bind(":from", millis_of(*q.from));
    if (q.to) s.bind(":to", millis_of(*q.to));
    if (q.min_mag) s.bind(":mag", *q.min_mag);
    if (q.significant_only) s.bind(":sig", static_cast<std::int64_t>(SIGNIFICANT_FROM));
    if (names(":fmag")) s.bind(":fmag", *v.filter.min_mag);
    if (names(":needle")) s.bind(":needle", v.filter.place);
    if (names(":hlat")) {
        s.bind(":hlat", v.here.lat);
        s.bind(":hlon", v.here.lon);
    }
}

std::size_t count_of(SQLite::Database& db, const std::string& where, const EventQuery& q,
                     const EventView& v) {
    const std::string sql = "SELECT count(*) FROM quake_events WHERE 1" + where;
    SQLite::Statement count(db, sql);
    bind_view(count, sql, q, v);
    return count.executeStep() ? static_cast<std::size_t>(count.getColumn(0).getInt64()) : 0;
}

}  // namespace

void register_view_functions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "nimbrel_intensity", 6, flags, nullptr, intensity_function,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "nimbrel_km", 4, flags, nullptr, km_function, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "nimbrel_has", 2, flags, nullptr, has_function, nullptr, nullptr,
                               nullptr);
}

EventPage Archive::event_page(const EventQuery& q, const EventView& view, std::size_t limit) {
    return guarded([&] {
        EventPage page;
        const std::string base = query_clauses(q);
        const std::string where = base + filter_clauses(view.filter);
        std::string sql = std::string("SELECT ") + EVENT_COLUMNS + " FROM quake_events WHERE 1" +
                          where + " ORDER BY " + order_clause(view.order);
        if (limit > 0) sql += " LIMIT " + std::to_string(limit);
        SQLite::Statement get(*db_, sql);
        bind_view(get, sql, q, view);
        while (get.executeStep()) page.events.push_back(event_at(get));
        page.matching = limit > 0 && page.events.size() == limit ? count_of(*db_, where, q, view)
                                                                 : page.events.size();
        page.total = where == base ? page.matching : count_of(*db_, base, q, view);
        return page;
    });
}

}  // namespace nimbrel
