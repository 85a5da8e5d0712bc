// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/archive/archive.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <system_error>
#include <thread>

#include "foundation/archive/archive_schema.h"
#include "foundation/archive/record_json.h"
#include "foundation/quakes/event_identity.h"
#include "foundation/text/number_text.h"

namespace nimbrel {

namespace {

using Kind = ArchiveError::Kind;

Kind kind_of(int code) {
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

// How long a connection waits for another's lock before it gives up.
constexpr std::chrono::milliseconds BUSY_TIMEOUT{2000};

// Changing a new file to WAL needs every other connection's lock gone, and SQLite reports one
// still held at once rather than waiting through the busy timeout: asked again until then. A
// second connection making the same new file meets this (the writer's and a reader's).
void use_wal(SQLite::Database& db) {
    const auto give_up = std::chrono::steady_clock::now() + BUSY_TIMEOUT;
    for (;;) {
        try {
            db.execAndGet("PRAGMA journal_mode = WAL");
            return;
        } catch (const SQLite::Exception& e) {
            if ((e.getErrorCode() & 0xff) != SQLITE_BUSY ||
                std::chrono::steady_clock::now() >= give_up)
                throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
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

std::int64_t seconds_of(TimePoint t) {
    return std::chrono::floor<std::chrono::seconds>(t).time_since_epoch().count();
}

std::int64_t millis_of(TimePoint t) {
    return std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
}

TimePoint at_seconds(std::int64_t s) {
    return TimePoint(std::chrono::seconds(s));
}

TimePoint at_millis(std::int64_t ms) {
    return TimePoint(std::chrono::milliseconds(ms));
}

void bind(SQLite::Statement& s, int at, const std::optional<double>& v) {
    if (v)
        s.bind(at, *v);
    else
        s.bind(at);
}

void bind(SQLite::Statement& s, int at, const std::optional<std::int64_t>& v) {
    if (v)
        s.bind(at, static_cast<std::int64_t>(*v));
    else
        s.bind(at);
}

std::optional<double> real_at(SQLite::Statement& s, int at) {
    const SQLite::Column c = s.getColumn(at);
    return c.isNull() ? std::nullopt : std::optional(c.getDouble());
}

std::optional<std::int64_t> whole_at(SQLite::Statement& s, int at) {
    const SQLite::Column c = s.getColumn(at);
    return c.isNull() ? std::nullopt : std::optional<std::int64_t>(c.getInt64());
}

std::optional<std::int64_t> seconds_of(const std::optional<OfficialTime>& t) {
    return t ? std::optional(seconds_of(t->utc)) : std::nullopt;
}

std::optional<std::int64_t> flag_of(const std::optional<bool>& b) {
    return b ? std::optional<std::int64_t>(*b ? 1 : 0) : std::nullopt;
}

std::optional<std::int64_t> level_of(const std::optional<PagerLevel>& p) {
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

QuakeEvent event_at(SQLite::Statement& s) {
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

HourValues values_of(const ForecastHour& h) {
    return {h.temperature_c,    h.precipitation_probability,
            h.precipitation_mm, h.weather_code,
            h.wind_kmh,         h.gusts_kmh};
}

std::optional<TimePoint> parse_minute(std::string_view text) {
    // "2026-12-17T14:15", as the service writes its times in UTC.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':')
        return std::nullopt;
    const auto part = [text](std::size_t at, std::size_t n) -> std::optional<int> {
        int v = 0;
        const char* first = text.data() + at;
        const auto [end, ec] = std::from_chars(first, first + n, v);
        if (ec != std::errc() || end != first + n) return std::nullopt;
        return v;
    };
    const auto y = part(0, 4), mo = part(5, 2), d = part(8, 2), h = part(11, 2), mi = part(14, 2);
    if (!y || !mo || !d || !h || !mi || *h > 23 || *mi > 59) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*y),
                                           std::chrono::month(static_cast<unsigned>(*mo)),
                                           std::chrono::day(static_cast<unsigned>(*d))};
    if (!date.ok()) return std::nullopt;
    return TimePoint(std::chrono::sys_days(date)) + std::chrono::hours(*h) +
           std::chrono::minutes(*mi);
}

}  // namespace

EventQuery archive_query(QuakeLevel level, std::optional<std::chrono::sys_days> from,
                         std::optional<std::chrono::sys_days> to) {
    EventQuery q;
    if (from) q.from = TimePoint(*from);
    // The whole of the last day.
    if (to) q.to = TimePoint(*to + std::chrono::days(1)) - std::chrono::milliseconds(1);
    switch (level) {
        case QuakeLevel::All:
            break;
        case QuakeLevel::M1:
            q.min_mag = 1.0;
            break;
        case QuakeLevel::M2_5:
            q.min_mag = 2.5;
            break;
        case QuakeLevel::M4_5:
            q.min_mag = 4.5;
            break;
        case QuakeLevel::Significant:
            q.significant_only = true;
            break;
    }
    return q;
}

LastKnown read_last_known(Archive& archive, const std::vector<GeoPoint>& places,
                          const std::string& feed) {
    LastKnown known;
    for (const GeoPoint& p : places) known.places.push_back(archive.last_known(p));
    known.quakes = archive.last_feed(feed);
    return known;
}

PastDays read_past_days(Archive& archive, GeoPoint place, TimePoint now, std::chrono::days span) {
    PastDays past{now - span, now, archive.readings(place, now - span, now), {}, {}};
    past.day_before = archive.forecasts_made(place, past.from, now, std::chrono::hours(24));
    past.last_forecast = archive.forecasts_made(place, past.from, now, std::chrono::hours(0));
    return past;
}

TimePoint reading_time(const WeatherSnapshot& r) {
    if (r.time_iso)
        if (const std::optional<TimePoint> t = parse_minute(*r.time_iso)) return *t;
    return r.fetched_at_utc;
}

std::filesystem::path damaged_name(const std::filesystem::path& file, TimePoint when) {
    const auto s = std::chrono::floor<std::chrono::seconds>(when);
    const auto day = std::chrono::floor<std::chrono::days>(s);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss clock(s - day);
    const std::string stamp = zero_padded(static_cast<int>(date.year()), 4) +
                              zero_padded(static_cast<unsigned>(date.month()), 2) +
                              zero_padded(static_cast<unsigned>(date.day()), 2) + "-" +
                              zero_padded(clock.hours().count(), 2) +
                              zero_padded(clock.minutes().count(), 2) +
                              zero_padded(clock.seconds().count(), 2);
    std::filesystem::path aside = file;
    aside += ".damaged-" + stamp;
    return aside;
}

Archive::Archive(std::filesystem::path file) : file_(std::move(file)) {
    // SQLite would make a private database of its own for no name at all.
    if (file_.empty()) throw ArchiveError(Kind::Unwritable, "there is no data folder");
    guarded([this] {
        db_ =
            std::make_unique<SQLite::Database>(file_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                               static_cast<int>(BUSY_TIMEOUT.count()));
        // Only a new file takes this, and only before it is in WAL mode: it lets the file give
        // back the room of what is forgotten.
        if (archive_version(*db_) == 0) db_->exec("PRAGMA auto_vacuum = INCREMENTAL");
        // Asked each time: a file that came from elsewhere may be in another mode.
        use_wal(*db_);
        // In WAL mode a kill loses no committed transaction at this level; only a power cut
        // may cost the last ones, never the file's wholeness.
        db_->exec("PRAGMA synchronous = NORMAL");
        if (!migrate_archive(*db_))
            throw ArchiveError(Kind::TooNew,
                               "the archive was written by a newer Nimbrel (version " +
                                   std::to_string(archive_version(*db_)) + ")");
    });
    statements_.resize(STATEMENT_COUNT);
}

Archive::~Archive() = default;

SQLite::Statement& Archive::statement(std::size_t which, const char* sql) {
    std::unique_ptr<SQLite::Statement>& s = statements_[which];
    if (!s) {
        s = std::make_unique<SQLite::Statement>(*db_, sql);
    } else {
        s->reset();
        s->clearBindings();
    }
    return *s;
}

int Archive::schema_version() {
    return guarded([this] { return archive_version(*db_); });
}

std::optional<std::int64_t> Archive::known_place(GeoPoint place) {
    SQLite::Statement& find =
        statement(FIND_PLACE, "SELECT id FROM places WHERE lat = ? AND lon = ?");
    const ResetAfter done(find);
    find.bind(1, place.lat);
    find.bind(2, place.lon);
    if (find.executeStep()) return find.getColumn(0).getInt64();
    return std::nullopt;
}

std::int64_t Archive::place_id(GeoPoint place, const std::string* label) {
    if (const std::optional<std::int64_t> id = known_place(place)) {
        if (label != nullptr) {
            SQLite::Statement& set =
                statement(SET_LABEL, "UPDATE places SET label = ? WHERE id = ? AND label IS NOT ?");
            set.bind(1, *label);
            set.bind(2, static_cast<std::int64_t>(*id));
            set.bind(3, *label);
            set.exec();
        }
        return *id;
    }
    SQLite::Statement& add =
        statement(ADD_PLACE, "INSERT INTO places (lat, lon, label) VALUES (?, ?, ?)");
    add.bind(1, place.lat);
    add.bind(2, place.lon);
    add.bind(3, label != nullptr ? *label : std::string());
    add.exec();
    return db_->getLastInsertRowid();
}

void Archive::put_latest(std::int64_t place, const char* kind, TimePoint fetched,
                         const std::string& body) {
    SQLite::Statement& put =
        statement(PUT_LATEST,
                  "INSERT OR REPLACE INTO latest (place, kind, fetched, body) VALUES (?, ?, ?, ?)");
    put.bind(1, static_cast<std::int64_t>(place));
    put.bind(2, kind);
    put.bind(3, seconds_of(fetched));
    put.bindNoCopy(4, body);
    put.exec();
}

void Archive::put_reading(std::int64_t place, const WeatherSnapshot& r) {
    SQLite::Statement& put = statement(
        PUT_READING,
        "INSERT OR REPLACE INTO readings (place, time, fetched, temperature_c, windspeed_kmh, "
        "winddirection_deg, weathercode, is_day) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    put.bind(1, static_cast<std::int64_t>(place));
    put.bind(2, seconds_of(reading_time(r)));
    put.bind(3, seconds_of(r.fetched_at_utc));
    bind(put, 4, r.temperature_c);
    bind(put, 5, r.windspeed_kmh);
    bind(put, 6, r.winddirection_deg);
    bind(put, 7, r.weathercode);
    bind(put, 8, r.is_day);
    put.exec();
    put_latest(place, "weather", r.fetched_at_utc, write_json(reading_json(r), KeyOrder::Held));
}

void Archive::store_reading(const WeatherSnapshot& reading) {
    store_readings({&reading, 1});
}

void Archive::store_readings(std::span<const WeatherSnapshot> readings) {
    guarded([&] {
        SQLite::Transaction t(*db_);
        for (const WeatherSnapshot& r : readings)
            put_reading(place_id({r.lat, r.lon}, &r.location_label), r);
        t.commit();
    });
}

void Archive::store_forecast(const Forecast& fc, TimePoint now) {
    guarded([&] {
        SQLite::Transaction t(*db_);
        const std::int64_t place = place_id({fc.lat, fc.lon});
        const std::size_t first = first_hour_from(fc, now);
        const std::size_t end = std::min(fc.hours.size(), first + ARCHIVED_FORECAST_HOURS);
        for (std::size_t i = first; i < end; ++i) {
            const ForecastHour& h = fc.hours[i];
            const HourValues values = values_of(h);
            SQLite::Statement& last = statement(
                LAST_HOUR,
                "SELECT temperature_c, precipitation_probability, precipitation_mm, weather_code, "
                "wind_kmh, gusts_kmh FROM forecast_hours WHERE place = ? AND hour = ? "
                "ORDER BY issued DESC LIMIT 1");
            const ResetAfter done(last);
            last.bind(1, static_cast<std::int64_t>(place));
            last.bind(2, seconds_of(h.time_utc));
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
            bind(put, 4, values.temperature_c);
            bind(put, 5, values.precipitation_probability);
            bind(put, 6, values.precipitation_mm);
            bind(put, 7, values.weather_code);
            bind(put, 8, values.wind_kmh);
            bind(put, 9, values.gusts_kmh);
            put.exec();
        }
        put_latest(place, "forecast", fc.fetched_at_utc,
                   write_json(forecast_json(fc), KeyOrder::Held));
        t.commit();
    });
}

void Archive::store_warnings(const WarningsResult& result) {
    guarded([&] {
        SQLite::Transaction t(*db_);
        const std::int64_t place = place_id({result.lat, result.lon});
        const std::int64_t seen = seconds_of(result.fetched_at);
        for (const OfficialWarning& w : result.warnings.value_or(std::vector<OfficialWarning>{})) {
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
            bind(put, 8, seconds_of(w.sent));
            bind(put, 9, seconds_of(w.onset));
            bind(put, 10, seconds_of(w.expires));
            bind(put, 11, seconds_of(w.ends));
            put.bind(12, w.status);
            put.bind(13, w.message_type);
            put.bind(14, w.sender_name);
            put.bind(15, w.page);
            put.bind(16, seen);
            bind(put, 17, seconds_of(w.effective));
            put.bind(18, w.urgency);
            put.bind(19, w.certainty);
            put.exec();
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
        t.commit();
    });
}

void Archive::store_air(const AirQuality& air) {
    guarded([&] {
        SQLite::Transaction t(*db_);
        put_latest(place_id({air.lat, air.lon}), "air", air.fetched_at_utc,
                   write_json(air_json(air), KeyOrder::Held));
        t.commit();
    });
}

void Archive::store_quakes(const std::string& feed, const std::vector<QuakeEvent>& events,
                           TimePoint fetched) {
    guarded([&] {
        SQLite::Transaction t(*db_);
        const std::int64_t seen = millis_of(fetched);
        std::string ids;
        ids.reserve(events.size() * 12);
        for (const QuakeEvent& e : events) {
            const std::string key = event_identity(e);
            if (!ids.empty()) ids += '\n';
            ids += key;
            // Where the feed names no revision time, the revision is known by when it was seen.
            const bool says_revised = e.updated_utc.has_value();
            const std::int64_t revised = says_revised ? millis_of(*e.updated_utc) : seen;

            SQLite::Statement& find = statement(
                FIND_EVENT,
                "SELECT updated, mag, place, depth_km, status FROM quake_events WHERE id = ?");
            const ResetAfter found(find);
            find.bind(1, key);
            bool is_new = true;
            bool newer = true;
            bool older = false;
            if (find.executeStep()) {
                is_new = false;
                const std::optional<std::int64_t> was = whole_at(find, 0);
                if (says_revised && was) {
                    newer = revised > *was;
                    older = revised < *was;
                } else {
                    // Where the feed says nothing of its revisions, a change in what is kept
                    // makes one.
                    newer =
                        !(real_at(find, 1) == e.mag && find.getColumn(2).getString() == e.place &&
                          real_at(find, 3) == e.depth_km &&
                          find.getColumn(4).getString() == e.status);
                }
            }
            if (is_new || newer) {
                SQLite::Statement& put =
                    is_new ? statement(ADD_EVENT,
                                       "INSERT INTO quake_events (time, mag, place, depth_km, lat, "
                                       "lon, url, tsunami, alert, mmi, cdi, felt, id, updated, "
                                       "status, sig, first_seen) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                                       "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)")
                           : statement(REVISE_EVENT,
                                       "UPDATE quake_events SET time = ?1, mag = ?2, place = ?3, "
                                       "depth_km = ?4, lat = ?5, lon = ?6, url = ?7, tsunami = ?8, "
                                       "alert = ?9, mmi = ?10, cdi = ?11, felt = ?12, "
                                       "updated = ?14, status = ?15, sig = ?16 WHERE id = ?13");
                put.bind(1, millis_of(e.time_utc));
                bind(put, 2, e.mag);
                put.bind(3, e.place);
                bind(put, 4, e.depth_km);
                put.bind(5, e.lat);
                put.bind(6, e.lon);
                put.bind(7, e.url);
                bind(put, 8, flag_of(e.tsunami));
                bind(put, 9, level_of(e.alert));
                bind(put, 10, e.mmi);
                bind(put, 11, e.cdi);
                bind(put, 12, e.felt);
                put.bind(13, key);
                if (says_revised) put.bind(14, revised);
                put.bind(15, e.status);
                bind(put, 16, e.sig);
                if (is_new) put.bind(17, seen);
                put.exec();
            } else if (!older) {
                continue;  // as last seen: nothing new
            }
            // A feed that lags behind another may bring an earlier revision after a later one:
            // it is kept among the revisions (once), and the event stays as last revised.
            SQLite::Statement& revision = statement(
                ADD_REVISION,
                "INSERT OR IGNORE INTO quake_revisions (id, updated, seen, mag, place, depth_km, "
                "status) VALUES (?, ?, ?, ?, ?, ?, ?)");
            revision.bind(1, key);
            revision.bind(2, revised);
            revision.bind(3, seen);
            bind(revision, 4, e.mag);
            revision.bind(5, e.place);
            bind(revision, 6, e.depth_km);
            revision.bind(7, e.status);
            revision.exec();
        }
        SQLite::Statement& put_feed = statement(
            PUT_FEED, "INSERT OR REPLACE INTO feed_results (feed, fetched, ids) VALUES (?, ?, ?)");
        put_feed.bind(1, feed);
        put_feed.bind(2, seconds_of(fetched));
        put_feed.bindNoCopy(3, ids);
        put_feed.exec();
        t.commit();
    });
}

LastKnownPlace Archive::last_known(GeoPoint place) {
    return guarded([&] {
        LastKnownPlace known;
        known.place = place;
        const std::optional<std::int64_t> id = known_place(place);
        if (!id) return known;
        SQLite::Statement& get =
            statement(GET_LATEST, "SELECT kind, body FROM latest WHERE place = ?");
        const ResetAfter done(get);
        get.bind(1, static_cast<std::int64_t>(*id));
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
        while (at < ids.size()) {
            std::size_t end = ids.find('\n', at);
            if (end == std::string::npos) end = ids.size();
            event.reset();
            event.bind(1, ids.substr(at, end - at));
            if (event.executeStep()) known.events.push_back(event_at(event));
            at = end + 1;
        }
        return known;
    });
}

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

std::vector<QuakeEvent> Archive::events(const EventQuery& q) {
    return guarded([&] {
        // Every value is bound; only the clauses asked for are joined in.
        std::string sql = std::string("SELECT ") + EVENT_COLUMNS + " FROM quake_events WHERE 1";
        if (q.from) sql += " AND time >= :from";
        if (q.to) sql += " AND time <= :to";
        if (q.min_mag) sql += " AND mag >= :mag";
        if (q.significant_only) sql += " AND sig >= :sig";
        sql += " ORDER BY time DESC";
        SQLite::Statement get(*db_, sql);
        if (q.from) get.bind(":from", millis_of(*q.from));
        if (q.to) get.bind(":to", millis_of(*q.to));
        if (q.min_mag) get.bind(":mag", *q.min_mag);
        if (q.significant_only) get.bind(":sig", static_cast<std::int64_t>(SIGNIFICANT_FROM));
        std::vector<QuakeEvent> out;
        while (get.executeStep()) out.push_back(event_at(get));
        return out;
    });
}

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
        const auto time_at = [&get](int at) -> std::optional<OfficialTime> {
            const std::optional<std::int64_t> s = whole_at(get, at);
            return s ? std::optional(OfficialTime{at_seconds(*s)}) : std::nullopt;
        };
        while (get.executeStep()) {
            OfficialWarning w;
            w.id = get.getColumn(0).getString();
            w.event = get.getColumn(1).getString();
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

void Archive::forget_before(TimePoint cutoff) {
    guarded([&] {
        const std::int64_t s = seconds_of(cutoff);
        const std::int64_t ms = millis_of(cutoff);
        {
            SQLite::Transaction t(*db_);
            // Place by place, so that the tables' keys lead to the rows.
            std::vector<std::int64_t> places;
            SQLite::Statement all(*db_, "SELECT id FROM places");
            while (all.executeStep()) places.push_back(all.getColumn(0).getInt64());
            SQLite::Statement readings(*db_, "DELETE FROM readings WHERE place = ? AND time < ?");
            SQLite::Statement hours(*db_,
                                    "DELETE FROM forecast_hours WHERE place = ? AND hour < ?");
            for (const std::int64_t place : places) {
                for (SQLite::Statement* del : {&readings, &hours}) {
                    del->reset();
                    del->bind(1, place);
                    del->bind(2, s);
                    del->exec();
                }
            }
            SQLite::Statement revisions(*db_,
                                        "DELETE FROM quake_revisions WHERE id IN "
                                        "(SELECT id FROM quake_events WHERE time < ?)");
            revisions.bind(1, ms);
            revisions.exec();
            SQLite::Statement events(*db_, "DELETE FROM quake_events WHERE time < ?");
            events.bind(1, ms);
            events.exec();
            for (const char* sql : {"DELETE FROM warning_places WHERE last_seen < ?",
                                    "DELETE FROM latest WHERE fetched < ?",
                                    "DELETE FROM feed_results WHERE fetched < ?"}) {
                SQLite::Statement del(*db_, sql);
                del.bind(1, s);
                del.exec();
            }
            db_->exec("DELETE FROM warnings WHERE id NOT IN (SELECT warning FROM warning_places)");
            t.commit();
        }
        db_->exec("PRAGMA incremental_vacuum");
    });
}

void Archive::clear() {
    guarded([&] {
        {
            SQLite::Transaction t(*db_);
            for (const char* table :
                 {"readings", "latest", "forecast_hours", "quake_events", "quake_revisions",
                  "feed_results", "warnings", "warning_places"})
                db_->exec(std::string("DELETE FROM ") + table);
            t.commit();
        }
        db_->exec("PRAGMA incremental_vacuum");
        // The log's pages go back to the system too: the file's size is what is left.
        db_->execAndGet("PRAGMA wal_checkpoint(TRUNCATE)");
    });
}

bool Archive::check() {
    return guarded([&] {
        SQLite::Statement get(*db_, "PRAGMA quick_check");
        return get.executeStep() && get.getColumn(0).getString() == "ok";
    });
}

std::uint64_t Archive::size_bytes() const {
    std::error_code ec;
    std::uint64_t bytes = 0;
    for (const char* suffix : {"", "-wal"}) {
        std::filesystem::path p = file_;
        p += suffix;
        const std::uintmax_t n = std::filesystem::file_size(p, ec);
        if (!ec) bytes += n;
    }
    return bytes;
}

void Archive::interrupt() {
    sqlite3_interrupt(db_->getHandle());
}

}  // namespace nimbrel
