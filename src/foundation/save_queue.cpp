#include "save_queue.h"

#include <system_error>

#include "config_store.h"

namespace nimbrel {

SaveQueue::~SaveQueue() {
    finish();
}

void SaveQueue::save(JsonObject cfg, std::filesystem::path path) {
    std::unique_lock lock(mutex_);
    waiting_ = Item{std::move(cfg), std::move(path)};
    if (running_) return;  // the running thread takes it next
    // The thread of an earlier burst has already said it is done; it only has to end.
    if (thread_.joinable()) thread_.join();
    try {
        thread_ = std::thread(&SaveQueue::run, this);
        running_ = true;
    } catch (const std::system_error&) {
        // No thread to be had: written here and now, as it always could be.
        Item item = std::move(*waiting_);
        waiting_.reset();
        lock.unlock();
        save_config(item.cfg, item.path);
    }
}

void SaveQueue::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
    if (thread_.joinable()) thread_.join();
}

void SaveQueue::run() {
    std::unique_lock lock(mutex_);
    while (waiting_) {
        Item item = std::move(*waiting_);
        waiting_.reset();
        lock.unlock();
        save_config(item.cfg, item.path);
        lock.lock();
    }
    running_ = false;
    idle_.notify_all();
}

}  // namespace nimbrel
