// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records.h"

namespace SQLite {
class Database;
}

namespace nimbrel {

// One message waiting for its channel: what it carries is the channel's own (its request).
struct OutboxMessage {
    std::int64_t id = 0;
    std::string channel;
    // The alert it tells of, so that one that has ended is not sent late.
    std::string identity;
    std::string payload;
    int attempts = 0;
    TimePoint next_at{};
    TimePoint created_at{};
};

// The waits between the tries of a message that failed: 30 s, 2, 10 and 30 minutes, then hourly;
// a message is given up a day after it was stored.
std::chrono::seconds outbox_wait(int failures);
inline constexpr std::chrono::hours OUTBOX_GIVE_UP_AFTER{24};

// The messages to the channels outside the desktop, stored in the archive's file before they are
// sent and removed once a server took them, so that neither a failure nor a kill loses one. A
// channel's messages go in the order they were stored. Its table is made the first time a
// channel is used: the archive of one who uses none stays as it was. One thread at a time.
class Outbox {
  public:
    // Throws SQLite::Exception when the file cannot be opened.
    explicit Outbox(const std::filesystem::path& archive_file);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    std::int64_t put(const std::string& channel, const std::string& identity,
                     const std::string& payload, TimePoint now);
    // The channel's oldest message, when it is due at `now`; a later one never goes before it.
    std::optional<OutboxMessage> next_due(const std::string& channel, TimePoint now);
    // The server took it.
    void sent(std::int64_t id);
    // It failed: tried again after its wait (or after `retry_after`, when the server named one),
    // unless the failure is final or a day has passed since it was stored. Whether it stays.
    bool failed(std::int64_t id, TimePoint now, bool final,
                std::optional<std::chrono::seconds> retry_after = std::nullopt);
    // The messages about alerts that no longer hold are dropped; how many.
    std::size_t drop_ended(const std::vector<std::string>& holding);
    std::size_t size(const std::string& channel);

  private:
    std::unique_ptr<SQLite::Database> db_;
};

}  // namespace nimbrel
