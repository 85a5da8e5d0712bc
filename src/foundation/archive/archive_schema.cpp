// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/archive/archive_schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <array>
#include <string>

namespace nimbrel {

namespace {

// Times are whole seconds since 1970 (UTC) but for the earthquakes', which keep the agency's
// milliseconds; a place is known by its coordinates; `latest` holds the last answer of each kind
// at each place as JSON (record_json.h), what the start shows before the first answers come.
constexpr const char* VERSION_1 = R"sql(
CREATE TABLE places (
    id INTEGER PRIMARY KEY,
    lat REAL NOT NULL,
    lon REAL NOT NULL,
    label TEXT NOT NULL DEFAULT '',
    UNIQUE (lat, lon));
CREATE TABLE readings (
    place INTEGER NOT NULL,
    time INTEGER NOT NULL,
    fetched INTEGER NOT NULL,
    temperature_c REAL,
    windspeed_kmh REAL,
    winddirection_deg REAL,
    weathercode INTEGER,
    is_day INTEGER,
    PRIMARY KEY (place, time)) WITHOUT ROWID;
CREATE TABLE latest (
    place INTEGER NOT NULL,
    kind TEXT NOT NULL,
    fetched INTEGER NOT NULL,
    body TEXT NOT NULL,
    PRIMARY KEY (place, kind)) WITHOUT ROWID;
CREATE TABLE quake_events (
    id TEXT PRIMARY KEY,
    time INTEGER NOT NULL,
    updated INTEGER,
    mag REAL,
    place TEXT NOT NULL,
    depth_km REAL,
    lat REAL NOT NULL,
    lon REAL NOT NULL,
    url TEXT NOT NULL,
    status TEXT NOT NULL,
    tsunami INTEGER,
    alert INTEGER,
    mmi REAL,
    cdi REAL,
    felt INTEGER,
    sig INTEGER,
    first_seen INTEGER NOT NULL);
CREATE INDEX quake_events_by_time ON quake_events (time);
CREATE TABLE quake_revisions (
    id TEXT NOT NULL,
    updated INTEGER NOT NULL,
    seen INTEGER NOT NULL,
    mag REAL,
    place TEXT NOT NULL,
    depth_km REAL,
    status TEXT NOT NULL,
    PRIMARY KEY (id, updated)) WITHOUT ROWID;
CREATE TABLE feed_results (
    feed TEXT PRIMARY KEY,
    fetched INTEGER NOT NULL,
    ids TEXT NOT NULL);
CREATE TABLE warnings (
    id TEXT PRIMARY KEY,
    place INTEGER NOT NULL,
    event TEXT NOT NULL,
    severity TEXT NOT NULL,
    headline TEXT NOT NULL,
    description TEXT NOT NULL,
    instruction TEXT NOT NULL,
    area TEXT NOT NULL,
    sent INTEGER,
    onset INTEGER,
    expires INTEGER,
    ends INTEGER,
    status TEXT NOT NULL,
    message_type TEXT NOT NULL,
    sender TEXT NOT NULL,
    page TEXT NOT NULL,
    first_seen INTEGER NOT NULL,
    last_seen INTEGER NOT NULL);
)sql";

// The forecasts' first hours as fetched (a row only where an hour's values changed since the
// last forecast for it), a warning heard at several places kept once with each place, and the
// warnings' effective time, urgency and certainty.
constexpr const char* VERSION_2 = R"sql(
CREATE TABLE forecast_hours (
    place INTEGER NOT NULL,
    hour INTEGER NOT NULL,
    issued INTEGER NOT NULL,
    temperature_c REAL,
    precipitation_probability REAL,
    precipitation_mm REAL,
    weather_code INTEGER,
    wind_kmh REAL,
    gusts_kmh REAL,
    PRIMARY KEY (place, hour, issued)) WITHOUT ROWID;
CREATE TABLE warning_places (
    warning TEXT NOT NULL,
    place INTEGER NOT NULL,
    first_seen INTEGER NOT NULL,
    last_seen INTEGER NOT NULL,
    PRIMARY KEY (warning, place)) WITHOUT ROWID;
INSERT INTO warning_places SELECT id, place, first_seen, last_seen FROM warnings;
ALTER TABLE warnings DROP COLUMN place;
ALTER TABLE warnings ADD COLUMN effective INTEGER;
ALTER TABLE warnings ADD COLUMN urgency TEXT NOT NULL DEFAULT '';
ALTER TABLE warnings ADD COLUMN certainty TEXT NOT NULL DEFAULT '';
)sql";

constexpr std::array<const char*, ARCHIVE_SCHEMA_VERSION> STEPS = {VERSION_1, VERSION_2};

}  // namespace

int archive_version(SQLite::Database& db) {
    return db.execAndGet("PRAGMA user_version").getInt();
}

bool migrate_archive(SQLite::Database& db, int version) {
    const int found = archive_version(db);
    if (found > ARCHIVE_SCHEMA_VERSION) return false;
    if (found >= version) return true;
    // Each step reads the version again with the file's write lock held: another connection
    // opening the same new file (a second look at it while the program's own writer makes it)
    // may have taken the step meanwhile, and making its tables again would fail.
    for (;;) {
        SQLite::Transaction step(db, SQLite::TransactionBehavior::IMMEDIATE);
        const int at = archive_version(db);
        if (at > ARCHIVE_SCHEMA_VERSION) return false;
        if (at >= version) return true;
        db.exec(STEPS[static_cast<std::size_t>(at)]);
        db.exec("PRAGMA user_version = " + std::to_string(at + 1));
        step.commit();
    }
}

}  // namespace nimbrel
