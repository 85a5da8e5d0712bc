// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/outbox.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <array>

#include "foundation/platform/platform.h"

namespace nimbrel {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;

// The archive opens the same file, so a statement here may meet its lock; it waits up to this long
// before it throws.
constexpr int BUSY_TIMEOUT_MS = 2000;

// The count goes out unconverted, so the stored numbers are microseconds only while TimePoint
// ticks in them; at_micros() reads them back on that footing.
std::int64_t micros(TimePoint t) {
    return t.time_since_epoch().count();
}

TimePoint at_micros(std::int64_t v) {
    return TimePoint(microseconds(v));
}

}  // namespace

// The first failure takes WAITS[0] (30 s), the fourth WAITS[3] (30 min), and from the fifth on the
// index is past the table, which gives the hour.
std::chrono::seconds outbox_wait(int failures) {
    using namespace std::chrono_literals;
    static constexpr std::array<std::chrono::seconds, 4> WAITS = {30s, 2min, 10min, 30min};
    // Must come before the cast: with 0 failures, -1 would turn into a huge index and give an hour
    // instead of no wait.
    if (failures <= 0) return 0s;
    const auto i = static_cast<std::size_t>(failures - 1);
    return i < WAITS.size() ? WAITS[i] : std::chrono::seconds(1h);
}

Outbox::Outbox(const std::filesystem::path& archive_file) {
    // A new file is the user's alone, as the archive makes it.
    platform::create_private_file(archive_file);
    db_ = std::make_unique<SQLite::Database>(
        archive_file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, BUSY_TIMEOUT_MS);
    // Messages left by an earlier run stay, as an existing table is not touched. AUTOINCREMENT
    // never hands out an id again, so a late sent() or failed() cannot hit another message, and
    // the order of ids is the order of storing.
    db_->exec(
        "CREATE TABLE IF NOT EXISTS outbox ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " channel TEXT NOT NULL,"
        " identity TEXT NOT NULL,"
        " payload TEXT NOT NULL,"
        " attempts INTEGER NOT NULL DEFAULT 0,"
        " next_at INTEGER NOT NULL,"
        " created_at INTEGER NOT NULL)");
}

// Defined here because the header only declares SQLite::Database, and unique_ptr needs the whole
// type to delete it.
Outbox::~Outbox() = default;

// The message is due at once, as next_at starts at `now`. Nothing stops a second row with the same
// identity. The id returned is what sent() and failed() take.
std::int64_t Outbox::put(const std::string& channel, const std::string& identity,
                         const std::string& payload, TimePoint now) {
    SQLite::Statement insert(*db_,
                             "INSERT INTO outbox (channel, identity, payload, next_at, created_at)"
                             " VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, channel);
    insert.bind(2, identity);
    insert.bind(3, payload);
    insert.bind(4, micros(now));
    insert.bind(5, micros(now));
    insert.exec();
    return db_->getLastInsertRowid();
}

// The row is only read: the same message comes back until sent() removes it or failed() moves its
// time.
std::optional<OutboxMessage> Outbox::next_due(const std::string& channel, TimePoint now) {
    SQLite::Statement oldest(*db_,
                             "SELECT id, identity, payload, attempts, next_at, created_at"
                             " FROM outbox WHERE channel = ? ORDER BY id LIMIT 1");
    oldest.bind(1, channel);
    if (!oldest.executeStep()) return std::nullopt;
    OutboxMessage m{oldest.getColumn(0).getInt64(),
                    channel,
                    oldest.getColumn(1).getString(),
                    oldest.getColumn(2).getString(),
                    oldest.getColumn(3).getInt(),
                    at_micros(oldest.getColumn(4).getInt64()),
                    at_micros(oldest.getColumn(5).getInt64())};
    // Checked here and not in the query, which would then skip to a later message. If id 7 waits
    // until 12:10 and id 8 is due at 12:00, nothing goes before 12:10.
    if (m.next_at > now) return std::nullopt;
    return m;
}

void Outbox::sent(std::int64_t id) {
    SQLite::Statement remove(*db_, "DELETE FROM outbox WHERE id = ?");
    remove.bind(1, id);
    remove.exec();
}

bool Outbox::failed(std::int64_t id, TimePoint now, bool final,
                    std::optional<std::chrono::seconds> retry_after) {
    SQLite::Statement find(*db_, "SELECT attempts, created_at FROM outbox WHERE id = ?");
    find.bind(1, id);
    // The row may be gone already, dropped by drop_ended() for instance; there is nothing left to
    // try again.
    if (!find.executeStep()) return false;
    const int attempts = find.getColumn(0).getInt() + 1;
    const TimePoint created = at_micros(find.getColumn(1).getInt64());
    // The longer wait wins: at the third failure (10 min) a server's 60 s still means 10 min,
    // while its 15 min is kept.
    const TimePoint next =
        now + duration_cast<microseconds>(
                  std::max(retry_after.value_or(std::chrono::seconds(0)), outbox_wait(attempts)));
    // The age is taken at the next try, not now: a message stored at 00:00 that fails at 23:30
    // with an hour to wait is removed at once.
    if (final || next - created >= OUTBOX_GIVE_UP_AFTER) {
        sent(id);
        return false;
    }
    SQLite::Statement later(*db_, "UPDATE outbox SET attempts = ?, next_at = ? WHERE id = ?");
    later.bind(1, attempts);
    later.bind(2, micros(next));
    later.bind(3, id);
    later.exec();
    return true;
}

// Goes through every channel's messages; an empty `holding` empties the table. An exception before
// the commit rolls all the removals back.
std::size_t Outbox::drop_ended(const std::vector<std::string>& holding) {
    SQLite::Transaction whole(*db_);
    std::vector<std::int64_t> ended;
    SQLite::Statement all(*db_, "SELECT id, identity FROM outbox");
    while (all.executeStep())
        if (std::ranges::find(holding, all.getColumn(1).getString()) == holding.end())
            ended.push_back(all.getColumn(0).getInt64());
    // Removed only after the query has run to its end, so that no row is deleted from under it.
    for (const std::int64_t id : ended) sent(id);
    whole.commit();
    return ended.size();
}

std::size_t Outbox::size(const std::string& channel) {
    SQLite::Statement count(*db_, "SELECT count(*) FROM outbox WHERE channel = ?");
    count.bind(1, channel);
    // count(*) gives one row even for a channel without messages, so the result of the step needs
    // no check.
    count.executeStep();
    return static_cast<std::size_t>(count.getColumn(0).getInt64());
}

}  // namespace nimbrel
