#include "fetch_worker.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace nimbrel {

namespace {

std::atomic<int> in_flight{0};

}  // namespace

bool start_fetch_worker(std::function<void()> job) {
    ++in_flight;
    try {
        std::thread([job = std::move(job)]() mutable {
            {
                // The job and everything it holds die before the count drops.
                auto run = std::move(job);
                run();
            }
            --in_flight;
        }).detach();
        return true;
    } catch (const std::system_error&) {
        --in_flight;
        return false;
    }
}

int fetch_workers_in_flight() {
    return in_flight.load();
}

}  // namespace nimbrel
