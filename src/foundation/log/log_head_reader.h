// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "foundation/log/log_store.h"

namespace nimbrel {

// Reads and packs the earlier part of a log file on a thread of its own, so that a large log
// opens at once at its end; tells its owner's thread when it is done.
class LogHeadReader {
  public:
    // `done` runs on the reading thread once a reading has ended, as its last act: the owner
    // hands the news to its own thread from there. A gate, when given, holds each reading back
    // until opened.
    LogHeadReader(std::size_t block_bytes, std::shared_ptr<ReadGate> gate,
                  std::function<void()> done);
    ~LogHeadReader();
    LogHeadReader(const LogHeadReader&) = delete;
    LogHeadReader& operator=(const LogHeadReader&) = delete;

    // Reads the file's first `head_bytes` into blocks.
    void start(std::unique_ptr<std::istream> file, std::uint64_t head_bytes);
    bool running() const { return thread_.joinable(); }
    // Waits for the reading to end and hands over its blocks; none when nothing was read.
    std::optional<std::vector<LogBlock>> finish();
    // Ends the reading early and drops what it read.
    void stop();

  private:
    std::size_t block_bytes_;
    std::shared_ptr<ReadGate> gate_;
    std::function<void()> done_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::optional<std::vector<LogBlock>> read_;  // written by the thread before it ends
};

}  // namespace nimbrel
