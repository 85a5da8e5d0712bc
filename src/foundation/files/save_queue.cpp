// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files/save_queue.h"

#include <algorithm>
#include <system_error>

#include "foundation/settings/config_store.h"

namespace nimbrel {

SaveQueue::~SaveQueue() {
    finish();
}

void SaveQueue::save(JsonObject cfg, std::filesystem::path path) {
    std::unique_lock lock(mutex_);
    auto same_file = std::find_if(waiting_.begin(), waiting_.end(),
                                  [&path](const Item& item) { return item.path == path; });
    if (same_file != waiting_.end())
        same_file->cfg = std::move(cfg);
    else
        waiting_.push_back(Item{std::move(cfg), std::move(path)});
    if (running_) return;  // the running thread takes it next
    // The thread of an earlier burst has already said it is done; it only has to end.
    if (thread_.joinable()) thread_.join();
    try {
        thread_ = std::thread(&SaveQueue::run, this);
        running_ = true;
    } catch (const std::system_error&) {
        // No thread to be had: written here and now, as it always could be.
        std::vector<Item> items = std::move(waiting_);
        waiting_.clear();
        lock.unlock();
        for (const Item& item : items) save_config(item.cfg, item.path);
    }
}

void SaveQueue::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
    if (thread_.joinable()) thread_.join();
}

void SaveQueue::run() {
    std::unique_lock lock(mutex_);
    while (!waiting_.empty()) {
        Item item = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        lock.unlock();
        save_config(item.cfg, item.path);
        lock.lock();
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace nimbrel
