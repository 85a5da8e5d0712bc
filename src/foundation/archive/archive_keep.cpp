// SPDX-License-Identifier: GPL-3.0-or-later
// The archive's third job: keeping the file in shape: forgetting what is old, clearing, checking
// and telling its size.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <filesystem>
#include <system_error>

#include "foundation/archive/archive.h"
#include "foundation/archive/archive_sql.h"

namespace nimbrel {

// The archive's own helpers.
using namespace archive_sql;

// The digests in kept_as_ go first: store_quakes skips an event whose digest matches, so one left
// behind for a deleted row would keep that event from being stored again. The rows of `places`
// stay, and so do the ids other tables refer to.
void Archive::forget_before(TimePoint cutoff) {
    kept_as_.clear();
    guarded([&] {
        const std::int64_t s = seconds_of(cutoff);
        // Earthquake times are kept in milliseconds, the other tables' in seconds, so each delete
        // must be given the cutoff in its own unit.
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
            // Revisions go by their event's time, not their own, and have to go before the events:
            // the subquery finds them through rows the next statement deletes.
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
            // A warning heard at several places stays until the last of its places is forgotten.
            db_->exec("DELETE FROM warnings WHERE id NOT IN (SELECT warning FROM warning_places)");
            t.commit();
        }
        db_->exec("PRAGMA incremental_vacuum");
    });
}

// Empties the tables of records but not `places`.
void Archive::clear() {
    kept_as_.clear();
    guarded([&] {
        {
            SQLite::Transaction t(*db_);
            for (const char* table :
                 {"readings", "latest", "forecast_hours", "quake_events", "quake_revisions",
                  "feed_results", "warnings", "warning_places"})
                db_->exec(std::string("DELETE FROM ") + table);
            t.commit();
        }
        // Runs with the transaction closed, as the checkpoint after it must: SQLite refuses one
        // while its own connection is writing.
        db_->exec("PRAGMA incremental_vacuum");
        // The log's pages go back to the system too: the file's size is what is left.
        db_->execAndGet("PRAGMA wal_checkpoint(TRUNCATE)");
    });
}

// False means that SQLite found faults in a file it could read; a file it cannot read at all may
// throw ArchiveError instead.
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
        // Appends to the name itself, where /= would make a path below it.
        p += suffix;
        const std::uintmax_t n = std::filesystem::file_size(p, ec);
        // A log that does not exist counts as nothing.
        if (!ec) bytes += n;
    }
    return bytes;
}

// May be called from another thread while a request runs, as long as the connection stays open.
// The request then fails with SQLITE_INTERRUPT, which guarded turns into Kind::Interrupted.
void Archive::interrupt() {
    sqlite3_interrupt(db_->getHandle());
}

}  // namespace nimbrel
