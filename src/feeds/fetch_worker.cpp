// SPDX-License-Identifier: GPL-3.0-or-later
#include "fetch_worker.h"

#include "foundation/platform/platform.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace nimbrel {

namespace {

struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

// Threads stay joinable so the end of the process can wait for a finished one to be wholly gone:
// a job's end is not yet its thread's end.
struct Registry {
    std::mutex mutex;
    std::vector<Worker> workers;

    // Joins the threads whose job has ended. Called with the mutex held.
    void join_finished() {
        std::erase_if(workers, [](Worker& w) {
            if (!w.done->load()) return false;
            w.thread.join();
            return true;
        });
    }
};

Registry& registry() {
    // Never destroyed: static destructors must not meet threads still running.
    static Registry* instance = new Registry;
    return *instance;
}

}  // namespace

void release_on_worker(std::shared_ptr<const void> held) {
    if (!held || held.use_count() > 1) return;
    // A job that does not start is destroyed here, and `held` with it.
    start_fetch_worker([held = std::move(held)]() mutable { held.reset(); });
}

bool start_fetch_worker(std::function<void()> job) {
    Registry& r = registry();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(r.mutex);
    r.join_finished();
    try {
        r.workers.reserve(r.workers.size() + 1);  // so that storing the thread cannot fail
    } catch (const std::bad_alloc&) {
        return false;
    }
    try {
        std::thread thread([job = std::move(job), done]() mutable {
            {
                // The job and everything it holds die before it counts as done.
                auto run = std::move(job);
                run();
            }
            // A decoded feed is many small blocks; give them back rather than keep them.
            platform::release_free_memory();
            done->store(true);
        });
        r.workers.push_back({std::move(thread), std::move(done)});
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

int fetch_workers_in_flight() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return static_cast<int>(std::count_if(r.workers.begin(), r.workers.end(),
                                          [](const Worker& w) { return !w.done->load(); }));
}

bool join_finished_fetch_workers() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.join_finished();
    return r.workers.empty();
}

}  // namespace nimbrel
