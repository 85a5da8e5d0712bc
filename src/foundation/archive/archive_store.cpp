// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's first job: keeping what was heard, each answer in one transaction.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "foundation/archive/archive.h"
#include "foundation/archive/archive_sql.h"
#include "foundation/archive/record_json.h"
#include "foundation/quakes/event_identity.h"
#include "foundation/quakes/quake_bounds.h"

namespace nimbrel {

// The archive's own helpers.
using namespace archive_sql;

namespace {

// What tells one revision of an event from another, as seen_before weighs it, in one number.
std::size_t revision_digest(const QuakeEvent& e) {
    // The hashes need to agree within one run only, as they are compared in memory and not written
    // to the file. A change in a field left out here, such as `felt` or `sig`, does not by itself
    // make a new revision.
    std::size_t digest = std::hash<std::string>{}(e.place);
    const auto mix = [&digest](std::size_t part) {
        // The combining step of Boost's hash_combine: spreads each part over all the bits.
        digest ^= part + 0x9e3779b97f4a7c15ULL + (digest << 6) + (digest >> 2);
    };
    mix(std::hash<std::string>{}(e.status));
    // A missing value mixes in a fixed number, so each field keeps its own step. As the steps
    // depend on their order, a magnitude without a depth and a depth without a magnitude give
    // different sums.
    mix(e.updated_utc ? std::hash<std::int64_t>{}(e.updated_utc->time_since_epoch().count()) : 1);
    mix(e.mag ? std::hash<double>{}(*e.mag) : 2);
    mix(e.depth_km ? std::hash<double>{}(*e.depth_km) : 3);
    return digest;
}

}  // namespace

// Runs `store` as a whole or not at all: if anything throws before the commit, the transaction's
// destructor rolls back what was written. The functions that write single rows rely on being
// called inside it, and `store` must not open another, since SQLite does not nest them.
void Archive::in_transaction(const std::function<void()>& store) {
    guarded([&] {
        SQLite::Transaction t(*db_);
        store();
        t.commit();
    });
}

// Writes the reading twice: as a row of the history and as the place's latest answer, which
// last_known shows at the start. The history is keyed by place and reading time, so the same
// measurement fetched again replaces its row instead of adding one.
void Archive::put_reading(std::int64_t place, const WeatherSnapshot& r) {
    SQLite::Statement& put = statement(
        PUT_READING,
        "INSERT OR REPLACE INTO readings (place, time, fetched, temperature_c, windspeed_kmh, "
        "winddirection_deg, weathercode, is_day) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    put.bind(1, static_cast<std::int64_t>(place));
    put.bind(2, seconds_of(reading_time(r)));
    put.bind(3, seconds_of(r.fetched_at_utc));
    // Fills parameters 4 to 8 in the order of the columns; a missing value becomes NULL.
    bind_optionals(put, 4, r.temperature_c, r.windspeed_kmh, r.winddirection_deg, r.weathercode,
                   r.is_day);
    put.exec();
    put_latest(place, "weather", r.fetched_at_utc, write_json(reading_json(r), KeyOrder::Held));
}

void Archive::store_reading(const WeatherSnapshot& reading) {
    store_readings({&reading, 1});
}

// One transaction serves all the readings, so a failure at one of them undoes the others too.
void Archive::store_readings(std::span<const WeatherSnapshot> readings) {
    in_transaction([&] {
        for (const WeatherSnapshot& r : readings)
            put_reading(place_id({r.lat, r.lon}, &r.location_label), r);
    });
}

// Keeps the coming hours as history and the whole forecast as the latest answer. An hour gets a
// new row only when its values differ from the last ones kept: temperatures of 12, 12 and 13
// fetched at 6:00, 7:00 and 8:00 leave rows for 6:00 and 8:00. forecasts_made relies on this when
// it takes the newest row up to a given time.
void Archive::store_forecast(const Forecast& fc, TimePoint now) {
    in_transaction([&] {
        const std::int64_t place = place_id({fc.lat, fc.lon});
        const std::size_t first = first_hour_from(fc, now);
        // Stops at the end of a short forecast. If no hour is left from `now` on, the loop does
        // not run, but the latest answer is still written.
        const std::size_t end = std::min(fc.hours.size(), first + ARCHIVED_FORECAST_HOURS);
        for (std::size_t i = first; i < end; ++i) {
            const ForecastHour& h = fc.hours[i];
            const HourValues values = values_of(h);
            SQLite::Statement& last = statement(
                LAST_HOUR,
                "SELECT temperature_c, precipitation_probability, precipitation_mm, weather_code, "
                "wind_kmh, gusts_kmh FROM forecast_hours WHERE place = ? AND hour = ? "
                "ORDER BY issued DESC LIMIT 1");
            // The query stops on its one row and would hold the file's snapshot open. Declared
            // inside the loop, this resets it each round, also when the hour is skipped.
            const ResetAfter done(last);
            last.bind(1, static_cast<std::int64_t>(place));
            last.bind(2, seconds_of(h.time_utc));
            // Two missing values count as equal, so an hour that still lacks a figure makes no new
            // row.
            if (last.executeStep() &&
                HourValues{real_at(last, 0), real_at(last, 1), real_at(last, 2), whole_at(last, 3),
                           real_at(last, 4), real_at(last, 5)} == values)
                continue;
            SQLite::Statement& put = statement(
                PUT_HOUR,
                "INSERT OR REPLACE INTO forecast_hours (place, hour, issued, temperature_c, "
                "precipitation_probability, precipitation_mm, weather_code, wind_kmh, gusts_kmh) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
            put.bind(1, static_cast<std::int64_t>(place));
            put.bind(2, seconds_of(h.time_utc));
            put.bind(3, seconds_of(fc.fetched_at_utc));
            bind_optionals(put, 4, values.temperature_c, values.precipitation_probability,
                           values.precipitation_mm, values.weather_code, values.wind_kmh,
                           values.gusts_kmh);
            put.exec();
        }
        // Written even when no hour has changed, so the fetch time shown at the start moves on.
        put_latest(place, "forecast", fc.fetched_at_utc,
                   write_json(forecast_json(fc), KeyOrder::Held));
    });
}

// Keeps each message once in `warnings` and each place it was heard at in `warning_places`, then
// the whole answer as the place's latest. An answer without a list of warnings adds no messages
// but still replaces the latest one.
void Archive::store_warnings(const WarningsResult& result) {
    in_transaction([&] {
        const std::int64_t place = place_id({result.lat, result.lon});
        const std::int64_t seen = seconds_of(result.fetched_at);
        for (const OfficialWarning& w : result.warnings.value_or(std::vector<OfficialWarning>{})) {
            // Without an id there is no key to keep the message under; it remains in the latest
            // answer's JSON.
            if (w.id.empty()) continue;
            // A message is issued once; hearing it again only moves when it was last heard.
            SQLite::Statement& put = statement(
                PUT_WARNING,
                "INSERT INTO warnings (id, event, severity, headline, description, instruction, "
                "area, sent, onset, expires, ends, status, message_type, sender, page, "
                "first_seen, last_seen, effective, urgency, certainty) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
                "?16, ?17, ?18, ?19) "
                "ON CONFLICT (id) DO UPDATE SET last_seen = max(last_seen, excluded.last_seen)");
            put.bind(1, w.id);
            put.bind(2, w.event);
            put.bind(3, severity_text(w.severity));
            put.bind(4, w.headline);
            put.bind(5, w.description);
            put.bind(6, w.instruction);
            put.bind(7, w.area);
            bind_optionals(put, 8, seconds_of(w.sent), seconds_of(w.onset), seconds_of(w.expires),
                           seconds_of(w.ends));
            put.bind(12, w.status);
            put.bind(13, w.message_type);
            put.bind(14, w.sender_name);
            put.bind(15, w.page);
            // Serves as both first_seen and last_seen on a new row. On a known one only last_seen
            // can change, and max keeps an older answer stored late from moving it back.
            put.bind(16, seen);
            bind_optional(put, 17, seconds_of(w.effective));
            put.bind(18, w.urgency);
            put.bind(19, w.certainty);
            put.exec();
            // forget_before goes by this row's last_seen, not the message's: it drops the places
            // not heard from since the cutoff, then the messages left without a place.
            SQLite::Statement& at =
                statement(PUT_WARNING_PLACE,
                          "INSERT INTO warning_places (warning, place, first_seen, last_seen) "
                          "VALUES (?1, ?2, ?3, ?3) "
                          "ON CONFLICT (warning, place) DO UPDATE SET last_seen = "
                          "max(last_seen, excluded.last_seen)");
            at.bind(1, w.id);
            at.bind(2, static_cast<std::int64_t>(place));
            at.bind(3, seen);
            at.exec();
        }
        put_latest(place, "warnings", result.fetched_at,
                   write_json(warnings_json(result), KeyOrder::Held));
    });
}

// Air quality has no history table: each answer replaces the one before it.
void Archive::store_air(const AirQuality& air) {
    in_transaction([&] {
        put_latest(place_id({air.lat, air.lon}), "air", air.fetched_at_utc,
                   write_json(air_json(air), KeyOrder::Held));
    });
}

// Stores a feed's result: the events that are new or revised, and the list of ids from which
// last_feed rebuilds it. Digests of what was last stored spare the unchanged events a look into
// the file. They are updated after the commit, so that a failed store is tried again in full next
// time.
void Archive::store_quakes(const std::string& feed, const std::vector<QuakeEvent>& events,
                           TimePoint fetched) {
    // Far more events than feeds hold; past it the digests start again.
    constexpr std::size_t DIGESTS_KEPT = 200000;
    // Losing the digests costs time but no data: seen_before then finds in the file what is
    // already kept.
    if (kept_as_.size() > DIGESTS_KEPT) kept_as_.clear();
    std::vector<std::pair<std::string, std::size_t>> stored;
    in_transaction([&] {
        stored.clear();
        // Milliseconds for the events and their revisions; the feed's own row below takes seconds.
        const std::int64_t seen = millis_of(fetched);
        std::string ids;
        ids.reserve(events.size() * 12);
        for (const QuakeEvent& e : events) {
            // What cannot be placed is no event to keep; the others of the result are kept.
            if (!on_the_globe(e.lat, e.lon)) continue;
            std::string key = event_identity(e);
            // The id is listed before the digest is looked at, since the list must name the
            // unchanged events as well.
            if (!ids.empty()) ids += '\n';
            ids += key;
            const std::size_t digest = revision_digest(e);
            if (const auto kept = kept_as_.find(key);
                kept != kept_as_.end() && kept->second == digest)
                continue;  // as last kept
            // The digest is a shortcut, not the judge: an event without a matching one may still
            // turn out to be as kept, and store_event then writes nothing.
            store_event(e, key, seen);
            stored.emplace_back(std::move(key), digest);
        }
        SQLite::Statement& put_feed = statement(
            PUT_FEED, "INSERT OR REPLACE INTO feed_results (feed, fetched, ids) VALUES (?, ?, ?)");
        put_feed.bind(1, feed);
        put_feed.bind(2, seconds_of(fetched));
        // SQLite is handed the text itself, not a copy, so `ids` must stay alive and unchanged
        // until the statement has run.
        put_feed.bindNoCopy(3, ids);
        put_feed.exec();
    });
    // Only what the file now holds: a transaction undone leaves the digests as they were.
    for (auto& [key, digest] : stored) kept_as_[std::move(key)] = digest;
}

// Decides between a new event, a newer revision, an older one and nothing new. With 200 kept as
// the revision time, a feed bringing 300 updates the event and adds a revision, one bringing 100
// adds the revision alone, and one bringing 200 changes nothing.
void Archive::store_event(const QuakeEvent& e, const std::string& key, std::int64_t seen) {
    // Where the feed names no revision time, the revision is known by when it was seen.
    const bool says_revised = e.updated_utc.has_value();
    const std::int64_t revised = says_revised ? millis_of(*e.updated_utc) : seen;
    // The fetch time is not passed off as a revision time here: it would look newer at each fetch
    // and make a revision of an unchanged event.
    const Seen before = seen_before(e, key, says_revised ? std::optional(revised) : std::nullopt);
    if (before == Seen::Never || before == Seen::Earlier)
        put_event(e, key, before == Seen::Never,
                  says_revised ? std::optional(revised) : std::nullopt, seen);
    else if (before == Seen::Same)
        return;  // as last seen: nothing new
    // A feed that lags behind another may bring an earlier revision after a later one: it is
    // kept among the revisions (once), and the event stays as last revised.
    SQLite::Statement& revision =
        statement(ADD_REVISION,
                  "INSERT OR IGNORE INTO quake_revisions (id, updated, seen, mag, place, depth_km, "
                  "status) VALUES (?, ?, ?, ?, ?, ?, ?)");
    revision.bind(1, key);
    revision.bind(2, revised);
    revision.bind(3, seen);
    bind_optional(revision, 4, e.mag);
    revision.bind(5, e.place);
    bind_optional(revision, 6, e.depth_km);
    revision.bind(7, e.status);
    revision.exec();
}

// The answer tells where the kept event stands against the one just heard: Earlier means the file
// is behind, Later that it is ahead. Two revision times decide by themselves; where either is
// missing, the fields are compared.
Archive::Seen Archive::seen_before(const QuakeEvent& e, const std::string& key,
                                   std::optional<std::int64_t> revised) {
    SQLite::Statement& find = statement(
        FIND_EVENT, "SELECT updated, mag, place, depth_km, status FROM quake_events WHERE id = ?");
    const ResetAfter found(find);
    find.bind(1, key);
    if (!find.executeStep()) return Seen::Never;
    const std::optional<std::int64_t> was = whole_at(find, 0);
    if (revised && was) {
        if (*revised > *was) return Seen::Earlier;
        return *revised < *was ? Seen::Later : Seen::Same;
    }
    // Where the feed says nothing of its revisions, a change in what is kept makes one.
    const bool same = real_at(find, 1) == e.mag && find.getColumn(2).getString() == e.place &&
                      real_at(find, 3) == e.depth_km && find.getColumn(4).getString() == e.status;
    return same ? Seen::Same : Seen::Earlier;
}

// Both statements number their parameters alike, so one run of binds serves them. The update
// leaves first_seen alone, which keeps the time of the first insert.
void Archive::put_event(const QuakeEvent& e, const std::string& key, bool is_new,
                        std::optional<std::int64_t> revised, std::int64_t seen) {
    SQLite::Statement& put =
        is_new ? statement(ADD_EVENT,
                           "INSERT INTO quake_events (time, mag, place, depth_km, lat, lon, url, "
                           "tsunami, alert, mmi, cdi, felt, id, updated, status, sig, first_seen) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
                           "?15, ?16, ?17)")
               : statement(REVISE_EVENT,
                           "UPDATE quake_events SET time = ?1, mag = ?2, place = ?3, "
                           "depth_km = ?4, lat = ?5, lon = ?6, url = ?7, tsunami = ?8, "
                           "alert = ?9, mmi = ?10, cdi = ?11, felt = ?12, "
                           "updated = ?14, status = ?15, sig = ?16 WHERE id = ?13");
    put.bind(1, millis_of(e.time_utc));
    bind_optional(put, 2, e.mag);
    put.bind(3, e.place);
    bind_optional(put, 4, e.depth_km);
    put.bind(5, e.lat);
    put.bind(6, e.lon);
    put.bind(7, e.url);
    // Fills parameters 8 to 12. The alert level goes in as its number, which event_at turns back
    // into a level when it lies between 0 and 3.
    bind_optionals(put, 8, flag_of(e.tsunami), level_of(e.alert), e.mmi, e.cdi, e.felt);
    put.bind(13, key);
    if (revised) put.bind(14, *revised);
    put.bind(15, e.status);
    bind_optional(put, 16, e.sig);
    // The update has no parameter 17, and binding one would fail.
    if (is_new) put.bind(17, seen);
    put.exec();
}

}  // namespace nimbrel
