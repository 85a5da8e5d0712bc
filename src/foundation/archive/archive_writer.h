// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/archive/archive.h"
#include "foundation/text/values.h"

namespace nimbrel {

// What the one who keeps the archive is told of it, each once when it happens.
struct ArchiveNews {
    enum class Kind {
        // The file was damaged: it was renamed aside (`detail` is the new name) and a new one
        // started.
        SetAside,
        // It cannot be written now (`detail` says why); what it was given is kept and tried again.
        Unwritable,
        // It is written again after it could not be.
        Writable,
        // It was written by a newer program and is left alone for this run.
        TooNew,
        // A result could not be kept (`detail` says why); the archive goes on with the next.
        NotKept,
    };
    Kind kind;
    std::string detail;
};

// The archive's own thread: every store, read and piece of upkeep runs there, in the order
// given, so that the caller never waits for the file. A store that cannot be written (a full
// disk, a folder without the right to write) is kept, up to `backlog_max` of them, and tried
// again every `retry_after`, earliest first; a damaged file is set aside and the store written
// to a new one. A store given a key replaces a store of the same key still waiting (the newer
// answer of a feed holds what the older one did, bar revisions made within seconds), so that
// answers coming faster than the file takes them never pile up. A store may be set to wait a
// moment before it is written (`store_after`), and what is given after it waits behind it.
class ArchiveWriter {
  public:
    using Store = std::function<void(Archive&)>;
    // Given the archive, or nullptr when there is none to read.
    using Read = std::function<void(Archive*)>;

    struct Options {
        std::chrono::milliseconds retry_after = std::chrono::minutes(1);
        std::size_t backlog_max = 200;
        std::function<TimePoint()> clock = utc_now;
        // How long a store waits before it is written: the caller's thread may have more to do
        // with what it stored than the machine does at once (drawing it), and writing beside
        // that slows it down. A store that replaces a waiting one keeps its time.
        std::chrono::milliseconds store_after{0};
    };

    // `tell` and `tell_size` are called on the archive's thread: the news, and the file's size
    // after each store.
    ArchiveWriter(std::filesystem::path file, std::function<void(const ArchiveNews&)> tell,
                  std::function<void(std::uint64_t bytes)> tell_size, Options options);
    // Does the stores given so far, then ends; a read or upkeep under way is cut short.
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Whether giving a store wakes the archive's thread at once, or leaves that to a later
    // wake(): waking another thread costs the caller tens of microseconds, which a caller busy
    // drawing what it stored would rather spend after its frame.
    enum class Wake { Now, Later };
    void store(Store job, std::string key = {}, Wake wake = Wake::Now);
    // Lets the thread see what was given with Wake::Later.
    void wake();
    void read(Read job);
    // Upkeep that may take long (forgetting the old, checking the file): cut short at the end,
    // never kept for later.
    void upkeep(Store job);
    // Returns once everything given so far is done, the stores written without waiting (tests
    // and benchmarks wait on it).
    void wait_idle();

  private:
    enum class Kind { Store, Read, Upkeep };
    struct Job {
        Kind kind;
        Store store;
        Read read;
        std::string key{};
        // A store is not written before this.
        std::chrono::steady_clock::time_point due{};
    };
    struct Kept {
        std::string key;
        Store store;
    };

    void run();
    void execute(Job& job);
    // Runs a store on the archive as it now is; false when it could not be written now.
    bool try_store(Store& job);
    bool open();
    // Renames the damaged file aside; false when it cannot be.
    bool set_aside();
    void trouble(const std::string& why);
    void keep(std::string key, Store job);
    void retry();

    const std::filesystem::path file_;
    const std::function<void(const ArchiveNews&)> tell_;
    const std::function<void(std::uint64_t)> tell_size_;
    const Options options_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    // Stores replaced while they waited: let go on the archive's thread, since what they hold
    // (a feed's result) may take the caller a millisecond to free.
    std::vector<Store> replaced_;
    bool busy_ = false;
    bool stopping_ = false;
    // Callers of wait_idle: while there are any, stores are written at once.
    int hurried_ = 0;
    // The job under way may be cut short (a read or upkeep) and the archive it runs on.
    bool cuttable_ = false;

    // Touched on the archive's thread only, but for `archive_` itself, which the caller's
    // thread reaches under the mutex to cut a statement short.
    std::unique_ptr<Archive> archive_;
    // Stores that could not be written yet, earliest first; while there are any, new ones wait
    // behind them.
    std::deque<Kept> backlog_;
    bool failing_ = false;
    bool too_new_ = false;
    std::chrono::steady_clock::time_point next_try_{};
    std::thread thread_;
};

}  // namespace nimbrel
