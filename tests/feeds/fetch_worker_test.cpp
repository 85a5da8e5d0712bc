// SPDX-License-Identifier: GPL-3.0-or-later
#include "feeds/fetch_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace nimbrel;
using namespace std::chrono_literals;

namespace {

std::atomic<bool> thread_cleanup_done{false};

// Runs when a worker's thread ends, after its job has returned.
struct SlowThreadCleanup {
    ~SlowThreadCleanup() {
        std::this_thread::sleep_for(50ms);
        thread_cleanup_done = true;
    }
};

}  // namespace

// The end of the process may only run static destructors once no worker thread is left at all;
// a job that has returned is not yet a thread that has ended.
TEST(FetchWorker, FinishedMeansTheThreadHasWhollyEnded) {
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    ASSERT_TRUE(start_fetch_worker([go] {
        thread_local SlowThreadCleanup cleanup;
        static_cast<void>(cleanup);
        go.wait();
    }));
    EXPECT_EQ(fetch_workers_in_flight(), 1);
    EXPECT_FALSE(join_finished_fetch_workers());  // its job still runs

    release.set_value();
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (fetch_workers_in_flight() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_EQ(fetch_workers_in_flight(), 0);
    EXPECT_TRUE(join_finished_fetch_workers());
    EXPECT_TRUE(thread_cleanup_done);  // the thread's own clean-up is over, too
}

TEST(FetchWorker, ManyShortJobsAllRunAndAreJoined) {
    std::atomic<int> ran{0};
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(start_fetch_worker([&ran] { ++ran; }));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!join_finished_fetch_workers() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(ran, 64);
    EXPECT_EQ(fetch_workers_in_flight(), 0);
}

namespace {

// Tells the thread it was destroyed on.
struct NotesItsEnd {
    explicit NotesItsEnd(std::promise<std::thread::id>& ended) : ended(ended) {}
    ~NotesItsEnd() { ended.set_value(std::this_thread::get_id()); }
    std::promise<std::thread::id>& ended;
};

}  // namespace

// A large result is let go off the caller's thread, but only by its last owner.
TEST(FetchWorker, ReleasedOnAWorkerOnlyByTheLastOwner) {
    std::promise<std::thread::id> ended;
    std::future<std::thread::id> where = ended.get_future();
    auto held = std::make_shared<NotesItsEnd>(ended);
    std::shared_ptr<const void> other = held;
    release_on_worker(std::move(other));  // `held` still owns it
    EXPECT_EQ(where.wait_for(50ms), std::future_status::timeout);
    release_on_worker(std::move(held));
    ASSERT_EQ(where.wait_for(5s), std::future_status::ready);
    EXPECT_NE(where.get(), std::this_thread::get_id());
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!join_finished_fetch_workers() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
}
