// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/json/json.h"

namespace nimbrel {

// Saves JSON files (the configuration, what was notified) off the calling thread, so that the
// flush to the disk never holds up the window. Saves happen in the order asked for; one asked
// for while another is being written waits, and of several waiting for one file only the newest
// is written, since each holds the whole object.
// Every save goes through save_config, so the file is always one whole version. The thread runs
// only while there is something to write.
class SaveQueue {
  public:
    SaveQueue() = default;
    // Finishes every save asked for.
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    void save(JsonObject cfg, std::filesystem::path path);
    // Returns once every save asked for so far has been written (or has failed).
    void finish();

  private:
    struct Item {
        JsonObject cfg;
        std::filesystem::path path;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable idle_;
    // At most one per path, in the order first asked for.
    std::vector<Item> waiting_;
    bool running_ = false;
    std::thread thread_;
};

}  // namespace nimbrel
