// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's second job: reading back what it keeps, for the start, the past days and the
// Earthquakes tab's archive.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "foundation/archive/archive.h"
#include "foundation/archive/archive_sql.h"
#include "foundation/archive/record_json.h"

namespace nimbrel {

// The archive's own helpers.
using namespace archive_sql;

// Gives one entry for each place asked for, in the same order, even where nothing is kept for it.
LastKnown read_last_known(Archive& archive, const std::vector<GeoPoint>& places,
                          const std::string& feed) {
    LastKnown known;
    for (const GeoPoint& p : places) known.places.push_back(archive.last_known(p));
    known.quakes = archive.last_feed(feed);
    return known;
}

// Sets what was measured beside what was forecast for the same hours: once as forecast a day
// ahead, once as last forecast. The three lists are read one after another, and an hour missing
// from one may be present in another.
PastDays read_past_days(Archive& archive, GeoPoint place, TimePoint now, std::chrono::days span) {
    PastDays past{now - span, now, archive.readings(place, now - span, now), {}, {}};
    past.day_before = archive.forecasts_made(place, past.from, now, std::chrono::hours(24));
    past.last_forecast = archive.forecasts_made(place, past.from, now, std::chrono::hours(0));
    return past;
}

LastKnownPlace Archive::last_known(GeoPoint place) {
    return guarded([&] {
        LastKnownPlace known;
        known.place = place;
        const std::optional<std::int64_t> id = known_place(place);
        // A place not yet in the archive is no failure: the answer then carries the coordinates
        // alone.
        if (!id) return known;
        SQLite::Statement& get =
            statement(GET_LATEST, "SELECT kind, body FROM latest WHERE place = ?");
        // Resets the shared statement on every way out, an exception included.
        const ResetAfter done(get);
        get.bind(1, static_cast<std::int64_t>(*id));
        // The table's key allows one row for each kind, so no kind is read twice. The kinds are
        // the words the store functions pass to put_latest; a row of another kind is passed over.
        while (get.executeStep()) {
            const std::string kind = get.getColumn(0).getString();
            Json body;
            try {
                body = parse_json(get.getColumn(1).getText());
            } catch (const JsonParseError&) {
                continue;  // a row spoilt outside the program costs only itself
            }
            if (kind == "weather")
                known.reading = reading_from_json(body);
            else if (kind == "forecast")
                known.forecast = forecast_from_json(body);
            else if (kind == "warnings")
                known.warnings = warnings_from_json(body);
            else if (kind == "air")
                known.air = air_from_json(body);
        }
        return known;
    });
}

// Rebuilds a feed's last result from the list of ids store_quakes wrote, in the feed's own order.
// A feed not on file gives nullopt, while one whose last result was empty gives a result without
// events.
std::optional<LastKnownQuakes> Archive::last_feed(const std::string& feed) {
    return guarded([&]() -> std::optional<LastKnownQuakes> {
        SQLite::Statement get(*db_, "SELECT fetched, ids FROM feed_results WHERE feed = ?");
        get.bind(1, feed);
        if (!get.executeStep()) return std::nullopt;
        LastKnownQuakes known{at_seconds(get.getColumn(0).getInt64()), {}};
        const std::string ids = get.getColumn(1).getString();
        SQLite::Statement& event = statement(
            GET_EVENT,
            (std::string("SELECT ") + EVENT_COLUMNS + " FROM quake_events WHERE id = ?").c_str());
        const ResetAfter done(event);
        std::size_t at = 0;
        // Cuts the ids at the line breaks. With "a\nbc", the first round takes "a" (0 to 1) and
        // the second "bc" (2 to 4); `at` is then 5, past the size of 4, and the loop ends.
        while (at < ids.size()) {
            std::size_t end = ids.find('\n', at);
            if (end == std::string::npos) end = ids.size();
            // The statement still stands on the previous event's row, and SQLite takes no new
            // value until it is reset.
            event.reset();
            event.bind(1, ids.substr(at, end - at));
            // An id whose event forget_before has deleted since is left out.
            if (event.executeStep()) known.events.push_back(event_at(event));
            at = end + 1;
        }
        return known;
    });
}

// Both ends count, each rounded down to a whole second. The readings come oldest first, and a
// figure that was not known stays empty rather than becoming zero.
std::vector<PastReading> Archive::readings(GeoPoint place, TimePoint from, TimePoint to) {
    return guarded([&] {
        std::vector<PastReading> out;
        const std::optional<std::int64_t> id = known_place(place);
        if (!id) return out;
        SQLite::Statement get(*db_,
                              "SELECT time, temperature_c, windspeed_kmh FROM readings "
                              "WHERE place = ? AND time BETWEEN ? AND ? ORDER BY time");
        get.bind(1, static_cast<std::int64_t>(*id));
        get.bind(2, seconds_of(from));
        get.bind(3, seconds_of(to));
        while (get.executeStep())
            out.push_back(
                {at_seconds(get.getColumn(0).getInt64()), real_at(get, 1), real_at(get, 2)});
        return out;
    });
}

// For each hour between `from` and `to`, finds the forecast that stood `lead` hours before it.
// store_forecast writes a row only when an hour's values change, so the newest row issued by then
// holds what was still forecast, and its issue time tells since when. An hour with no forecast
// that early is left out.
std::vector<PastForecastHour> Archive::forecasts_made(GeoPoint place, TimePoint from, TimePoint to,
                                                      std::chrono::hours lead) {
    return guarded([&] {
        std::vector<PastForecastHour> out;
        const std::optional<std::int64_t> id = known_place(place);
        if (!id) return out;
        // A lead of zero takes what was fetched while the hour was under way, too.
        const std::int64_t made_by = lead.count() == 0 ? 3599 : -lead.count() * 3600;
        SQLite::Statement get(
            *db_,
            "SELECT f.hour, f.issued, f.temperature_c, f.wind_kmh, f.gusts_kmh "
            "FROM forecast_hours f WHERE f.place = ?1 AND f.hour BETWEEN ?2 AND ?3 AND f.issued = "
            "(SELECT max(g.issued) FROM forecast_hours g WHERE g.place = f.place AND "
            "g.hour = f.hour AND g.issued <= f.hour + ?4) ORDER BY f.hour");
        get.bind(1, static_cast<std::int64_t>(*id));
        get.bind(2, seconds_of(from));
        get.bind(3, seconds_of(to));
        get.bind(4, made_by);
        while (get.executeStep())
            out.push_back({at_seconds(get.getColumn(0).getInt64()),
                           at_seconds(get.getColumn(1).getInt64()), real_at(get, 2),
                           real_at(get, 3), real_at(get, 4)});
        return out;
    });
}

// Gives the events that meet all the conditions set in the query, newest first; an empty query
// gives every event kept. The bounds are inclusive.
std::vector<QuakeEvent> Archive::events(const EventQuery& q) {
    return guarded([&] {
        // Every value is bound; only the clauses asked for are joined in.
        std::string sql = std::string("SELECT ") + EVENT_COLUMNS + " FROM quake_events WHERE 1";
        if (q.from) sql += " AND time >= :from";
        if (q.to) sql += " AND time <= :to";
        // An event without a magnitude has NULL here and fails the comparison, so it drops out
        // once a minimum is asked for. The same goes for `sig` below.
        if (q.min_mag) sql += " AND mag >= :mag";
        if (q.significant_only) sql += " AND sig >= :sig";
        sql += " ORDER BY time DESC";
        SQLite::Statement get(*db_, sql);
        // These conditions must match the ones above: binding a name that the text does not hold
        // fails.
        if (q.from) get.bind(":from", millis_of(*q.from));
        if (q.to) get.bind(":to", millis_of(*q.to));
        if (q.min_mag) get.bind(":mag", *q.min_mag);
        if (q.significant_only) get.bind(":sig", static_cast<std::int64_t>(SIGNIFICANT_FROM));
        std::vector<QuakeEvent> out;
        while (get.executeStep()) out.push_back(event_at(get));
        return out;
    });
}

// Takes the id under which store_quakes keeps the event, and gives its revisions oldest first.
// Where the feed named no revision time, the first time is that of the fetch, as store_event puts
// it there.
std::vector<QuakeRevision> Archive::revisions(const std::string& id) {
    return guarded([&] {
        SQLite::Statement get(*db_,
                              "SELECT updated, seen, mag, place, depth_km, status FROM "
                              "quake_revisions WHERE id = ? ORDER BY updated");
        get.bind(1, id);
        std::vector<QuakeRevision> out;
        while (get.executeStep())
            out.push_back({at_millis(get.getColumn(0).getInt64()),
                           at_millis(get.getColumn(1).getInt64()), real_at(get, 2),
                           get.getColumn(3).getString(), real_at(get, 4),
                           get.getColumn(5).getString()});
        return out;
    });
}

// Gives all warnings still kept for the place, expired ones included. The join goes through
// warning_places, as one warning may belong to several places. Those without a sending time come
// last, since SQLite sorts NULL lowest. Onset, effective time, urgency and certainty are not read
// back.
std::vector<OfficialWarning> Archive::warnings_heard(GeoPoint place) {
    return guarded([&] {
        std::vector<OfficialWarning> out;
        const std::optional<std::int64_t> id = known_place(place);
        if (!id) return out;
        SQLite::Statement get(
            *db_,
            "SELECT w.id, w.event, w.severity, w.headline, w.description, w.instruction, w.area, "
            "w.sent, w.expires, w.ends, w.status, w.message_type, w.sender, w.page "
            "FROM warnings w JOIN warning_places p ON p.warning = w.id WHERE p.place = ? "
            "ORDER BY w.sent DESC, w.id");
        get.bind(1, static_cast<std::int64_t>(*id));
        // Keeps a missing time apart from the moment zero, which is a valid time.
        const auto time_at = [&get](int at) -> std::optional<OfficialTime> {
            const std::optional<std::int64_t> s = whole_at(get, at);
            return s ? std::optional(OfficialTime{at_seconds(*s)}) : std::nullopt;
        };
        while (get.executeStep()) {
            OfficialWarning w;
            w.id = get.getColumn(0).getString();
            w.event = get.getColumn(1).getString();
            // A severity text that is not recognised costs the severity alone, not the warning.
            w.severity =
                severity_from_text(get.getColumn(2).getString()).value_or(Severity::Unknown);
            w.headline = get.getColumn(3).getString();
            w.description = get.getColumn(4).getString();
            w.instruction = get.getColumn(5).getString();
            w.area = get.getColumn(6).getString();
            w.sent = time_at(7);
            w.expires = time_at(8);
            w.ends = time_at(9);
            w.status = get.getColumn(10).getString();
            w.message_type = get.getColumn(11).getString();
            w.sender_name = get.getColumn(12).getString();
            w.page = get.getColumn(13).getString();
            out.push_back(std::move(w));
        }
        return out;
    });
}

}  // namespace nimbrel
