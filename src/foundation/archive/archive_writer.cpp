// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/archive/archive_writer.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace nimbrel {

namespace {

// Appends to the file name itself, where the / operator would start a new path component: "a.db"
// with "-wal" gives "a.db-wal".
std::filesystem::path with_suffix(std::filesystem::path p, const char* suffix) {
    p += suffix;
    return p;
}

}  // namespace

ArchiveWriter::ArchiveWriter(std::filesystem::path file,
                             std::function<void(const ArchiveNews&)> tell,
                             std::function<void(std::uint64_t)> tell_size, Options options)
    : file_(std::move(file)),
      tell_(std::move(tell)),
      tell_size_(std::move(tell_size)),
      options_(std::move(options)) {
    busy_ = true;  // until the thread has opened the file and found nothing to do
    // Started in the body, once every member has its initial value, since run() uses them at once
    // from the other thread.
    thread_ = std::thread(&ArchiveWriter::run, this);
}

// Setting stopping_ under the mutex keeps the thread from missing it between its check and its
// wait. The wait in the loop releases the mutex, which run() needs to clear cuttable_; no further
// read or upkeep starts after that, so the loop ends. The join then lasts until the queued stores
// have had their turn.
ArchiveWriter::~ArchiveWriter() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
        // One interrupt stops only the statement under way, and a job may be between two: it
        // is asked again until the job ends.
        while (cuttable_) {
            if (archive_) archive_->interrupt();
            idle_.wait_for(lock, std::chrono::milliseconds(10));
        }
    }
    thread_.join();
}

// A job with an empty key never replaces another. A replacement takes over the waiting job's place
// and due time: with store_after at 500 ms, a store given at 0 and replaced at 300 is still due at
// 500. Only the queue is searched, so a store already under way is left to finish.
void ArchiveWriter::store(Store job, std::string key, Wake wake) {
    {
        std::lock_guard lock(mutex_);
        const auto waiting = key.empty()
                                 ? queue_.end()
                                 : std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) {
                                       return j.kind == Kind::Store && j.key == key;
                                   });
        if (waiting != queue_.end())
            replaced_.push_back(std::exchange(waiting->store, std::move(job)));
        else
            queue_.push_back({Kind::Store,
                              std::move(job),
                              {},
                              std::move(key),
                              std::chrono::steady_clock::now() + options_.store_after});
    }
    if (wake == Wake::Now) wake_.notify_all();
}

void ArchiveWriter::wake() {
    wake_.notify_all();
}

void ArchiveWriter::read(Read job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({Kind::Read, {}, std::move(job)});
    }
    wake_.notify_all();
}

void ArchiveWriter::upkeep(Store job) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({Kind::Upkeep, std::move(job), {}});
    }
    wake_.notify_all();
}

// Raising hurried_ makes run() pass over the due times, and the wake ends a wait already begun on
// one. Stores held in backlog_ are not waited for.
void ArchiveWriter::wait_idle() {
    std::unique_lock lock(mutex_);
    ++hurried_;
    wake_.notify_all();
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    --hurried_;
}

// Each pass takes the first step that applies and then starts over, because the state may have
// changed while the mutex was released. A spurious wake is therefore harmless.
void ArchiveWriter::run() {
    open();
    std::unique_lock lock(mutex_);
    while (true) {
        if (!replaced_.empty()) {
            // The old stores are destroyed with the mutex released, so that freeing them does not
            // hold up a caller.
            std::vector<Store> done = std::move(replaced_);
            replaced_.clear();
            lock.unlock();
            done.clear();
            lock.lock();
            continue;
        }
        // Comes before the queue, so kept stores are written ahead of newer ones. A try that fails
        // again moves next_try_ on through trouble(), which lets the loop get to the queue
        // meanwhile.
        if (failing_ && !too_new_ && std::chrono::steady_clock::now() >= next_try_) {
            busy_ = true;
            lock.unlock();
            retry();
            lock.lock();
            continue;
        }
        if (!queue_.empty() && queue_.front().kind == Kind::Store && !stopping_ && hurried_ == 0 &&
            std::chrono::steady_clock::now() < queue_.front().due) {
            // Not idle: what waits is given, and a new caller of wait_idle wakes it.
            wake_.wait_until(lock, queue_.front().due);
            continue;
        }
        if (!queue_.empty()) {
            Job job = std::move(queue_.front());
            // A read or upkeep dropped here at the end is never called, not even with nullptr.
            queue_.pop_front();
            // At the end only the stores still count.
            if (stopping_ && job.kind != Kind::Store) continue;
            busy_ = true;
            cuttable_ = job.kind != Kind::Store;
            // Jobs run without the mutex: callers can go on queueing, and open() and set_aside()
            // lock it themselves, which would deadlock if it were held here.
            lock.unlock();
            execute(job);
            lock.lock();
            cuttable_ = false;
            idle_.notify_all();
            continue;
        }
        // Reached only with an empty queue, so stopping_ ends the loop after the last queued store
        // and not before.
        busy_ = false;
        idle_.notify_all();
        if (stopping_) break;
        if (failing_ && !too_new_)
            wake_.wait_until(lock, next_try_);
        else
            wake_.wait(lock);
    }
    lock.unlock();
    // What could not be written gets one more try before the end.
    if (failing_ && !backlog_.empty()) retry();
    // The mutex is taken for this as for each other change of archive_, which the destructor may
    // be reading.
    std::lock_guard last(mutex_);
    archive_.reset();
}

// While failing_ is set, reads still use an archive that is open but do not try to open one;
// upkeep is skipped, and stores go straight to the backlog.
void ArchiveWriter::execute(Job& job) {
    switch (job.kind) {
        case Kind::Read:
            if (!archive_ && !too_new_ && !failing_) open();
            try {
                // A read that throws is called a second time with nullptr, so it must bear being
                // called twice.
                job.read(archive_.get());
            } catch (const ArchiveError& e) {
                if (e.kind() == ArchiveError::Kind::Damaged && set_aside()) open();
                job.read(nullptr);  // what could not be read is not there
            } catch (const std::exception&) {
                job.read(nullptr);
            }
            return;
        case Kind::Upkeep:
            if (!archive_ || failing_) return;
            try {
                job.store(*archive_);
                tell_size_(archive_->size_bytes());
            } catch (const ArchiveError& e) {
                if (e.kind() == ArchiveError::Kind::Damaged && set_aside())
                    open();
                else if (e.kind() == ArchiveError::Kind::Unwritable)
                    trouble(e.what());
            } catch (const std::exception&) {
            }
            return;
        case Kind::Store:
            if (too_new_) return;
            // Behind stores still waiting to be written, so that the order holds.
            if (failing_ || (!archive_ && !open()) || !try_store(job.store))
                keep(std::move(job.key), std::move(job.store));
            return;
    }
}

// True means the caller is done with the job, which includes one that failed through its own
// fault; false means it must be kept. archive_ must be open on entry.
bool ArchiveWriter::try_store(Store& job) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            job(*archive_);
            tell_size_(archive_->size_bytes());
            return true;
        } catch (const ArchiveError& e) {
            if (e.kind() == ArchiveError::Kind::Unwritable) {
                trouble(e.what());
                return false;
            }
            // Damaged: set aside, and the store written once more into the new file.
            if (e.kind() != ArchiveError::Kind::Damaged || attempt > 0) return true;
            if (!set_aside() || !open()) return false;
        } catch (const std::exception& e) {
            // A fault of the request: not kept again, it would only fail again; but said.
            tell_({ArchiveNews::Kind::NotKept, e.what()});
            return true;
        }
    }
    return true;
}

// A damaged file takes two rounds: the first sets it aside, the second creates a new one in its
// place. The mutex must not be held by the caller.
bool ArchiveWriter::open() {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            auto archive = std::make_unique<Archive>(file_);
            // Locked only for the handover, so that a slow opening does not block callers.
            std::lock_guard lock(mutex_);
            archive_ = std::move(archive);
            return true;
        } catch (const ArchiveError& e) {
            switch (e.kind()) {
                case ArchiveError::Kind::Damaged:
                    if (attempt == 0 && set_aside()) continue;
                    trouble(e.what());
                    return false;
                case ArchiveError::Kind::TooNew:
                    if (!too_new_) tell_({ArchiveNews::Kind::TooNew, e.what()});
                    too_new_ = true;
                    return false;
                default:
                    trouble(e.what());
                    return false;
            }
        } catch (const std::exception& e) {
            trouble(e.what());
            return false;
        }
    }
    return false;
}

bool ArchiveWriter::set_aside() {
    {
        std::lock_guard lock(mutex_);
        // The archive is closed before its file is renamed. If the rename fails, archive_ stays
        // empty and a later retry() opens the file again.
        archive_.reset();
    }
    const std::filesystem::path aside = damaged_name(file_, options_.clock());
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        trouble("the damaged archive could not be set aside: " + ec.message());
        return false;
    }
    // Its log goes with it, so that the two still read together; what SQLite shares between
    // its connections is made anew.
    std::error_code ignored;
    // Errors are ignored here, as there may be no log to move.
    std::filesystem::rename(with_suffix(file_, "-wal"), with_suffix(aside, "-wal"), ignored);
    std::filesystem::remove(with_suffix(file_, "-shm"), ignored);
    tell_({ArchiveNews::Kind::SetAside, aside.filename().string()});
    return true;
}

// Only the first failure of a spell is told, but each one puts off the next try by retry_after.
void ArchiveWriter::trouble(const std::string& why) {
    if (!failing_) tell_({ArchiveNews::Kind::Unwritable, why});
    failing_ = true;
    next_try_ = std::chrono::steady_clock::now() + options_.retry_after;
}

// A newer store of the same key takes the older one's place in line. With backlog_max at 2 and a,
// b kept, a new a gives a, b; then c drops that a and leaves b, c.
void ArchiveWriter::keep(std::string key, Store job) {
    const auto kept = key.empty() ? backlog_.end()
                                  : std::find_if(backlog_.begin(), backlog_.end(),
                                                 [&](const Kept& k) { return k.key == key; });
    if (kept != backlog_.end()) {
        kept->store = std::move(job);
        return;
    }
    backlog_.push_back({std::move(key), std::move(job)});
    // A long spell keeps the newest: the oldest results are the least missed.
    while (backlog_.size() > options_.backlog_max) backlog_.pop_front();
}

void ArchiveWriter::retry() {
    if (!archive_ && !open()) return;
    while (!backlog_.empty()) {
        // A store leaves the backlog only once done with, so a failure leaves it first in line for
        // the next try.
        if (!try_store(backlog_.front().store)) return;
        backlog_.pop_front();
    }
    failing_ = false;
    tell_({ArchiveNews::Kind::Writable, ""});
}

}  // namespace nimbrel
