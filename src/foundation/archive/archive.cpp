// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's connection: the file opened, its layout brought up to date, the statements made
// once, and the places it knows. Storing, reading and keeping are in files of their own.
#include "foundation/archive/archive.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <charconv>
#include <thread>

#include "foundation/archive/archive_schema.h"
#include "foundation/archive/archive_sql.h"
#include "foundation/platform/platform.h"
#include "foundation/text/number_text.h"

namespace nimbrel {

// The archive's own helpers.
using namespace archive_sql;

namespace {

using Kind = ArchiveError::Kind;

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
        // A new archive is the user's alone; SQLite gives its -wal and -shm the same mode.
        platform::create_private_file(file_);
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
        register_view_functions(db_->getHandle());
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

}  // namespace nimbrel
