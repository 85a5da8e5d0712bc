// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/archive/archive_writer.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <random>
#include <thread>

#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/temp_dir.h"

namespace nimbrel {
namespace {

using namespace std::chrono;
using News = ArchiveNews::Kind;

const TimePoint WHEN = TimePoint(sys_days(year(2027) / January / 3)) + hours(2) + minutes(42);

// What the writer tells, gathered from its thread.
class Told {
  public:
    // Runs on the writer's thread while the test waits on its own, so the list is touched under
    // the lock and the waiting test is woken after each piece of news.
    void add(const ArchiveNews& news) {
        std::lock_guard lock(mutex_);
        news_.push_back(news);
        changed_.notify_all();
    }
    // Waits (at most ten seconds) until `kind` has been told `times` times in all.
    bool wait_for(News kind, std::size_t times = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, seconds(10), [&] { return count(kind) >= times; });
    }
    // Takes no lock, so the caller must hold `mutex_`. It cannot lock for itself: wait_for() calls
    // it with the mutex already held, and a std::mutex cannot be locked twice by one thread. Tests
    // use told() instead.
    std::size_t count(News kind) const {
        return static_cast<std::size_t>(std::ranges::count(news_, kind, &ArchiveNews::kind));
    }
    std::size_t told(News kind) {
        std::lock_guard lock(mutex_);
        return count(kind);
    }
    // The detail of the first news of that kind, or an empty string if there was none.
    std::string detail(News kind) {
        std::lock_guard lock(mutex_);
        for (const ArchiveNews& n : news_)
            if (n.kind == kind) return n.detail;
        return {};
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ArchiveNews> news_;
};

// The minute serves as both time and temperature, so a reading found in the file can be traced to
// the store that wrote it.
WeatherSnapshot reading(int minute) {
    WeatherSnapshot r = testing::sample_weather(minute, 5);
    r.fetched_at_utc = WHEN + minutes(minute);
    // Without the service's time a reading counts as made when fetched. A text carried over from
    // the sample would give every reading the same time, and they would replace one another in the
    // file.
    r.time_iso.reset();
    return r;
}

// The writer's callbacks run on its thread and touch `told_` and `size_`. A test holds the writer
// in a local variable, so its thread has ended before these members are destroyed, also when an
// assertion leaves the test early.
class ArchiveWriterTest : public ::testing::Test {
  protected:
    // The 200 is how many stores may wait before the oldest are dropped, more than these tests
    // give. The clock stands still at WHEN, so names made from the time are known beforehand.
    // `store_after` is how long a store may wait before it is written.
    std::unique_ptr<ArchiveWriter> start(std::filesystem::path file,
                                         milliseconds retry_after = milliseconds(50),
                                         milliseconds store_after = milliseconds(0)) {
        return std::make_unique<ArchiveWriter>(
            std::move(file), [this](const ArchiveNews& n) { told_.add(n); },
            [this](std::uint64_t bytes) { size_ = bytes; },
            ArchiveWriter::Options{retry_after, 200, [] { return WHEN; }, store_after});
    }
    // The readings of the sample place in the file, by the minute they were made.
    std::vector<int> minutes_in(const std::filesystem::path& file) {
        // Opens an archive of its own on the file, so most tests end the writer first, which makes
        // sure that everything given has been written.
        Archive archive(file);
        std::vector<int> out;
        for (const PastReading& r : archive.readings({51.5, -0.12}, WHEN, WHEN + hours(24)))
            out.push_back(static_cast<int>(duration_cast<minutes>(r.time - WHEN).count()));
        return out;
    }
    std::filesystem::path file() const { return dir_ / ARCHIVE_FILE_NAME; }

    testing::TempDir dir_;
    Told told_;
    // Written by the writer's thread and read by the test's, hence atomic. It stays 0 until the
    // first store has been written, and the tests use that to see whether one has.
    std::atomic<std::uint64_t> size_ = 0;
};

TEST_F(ArchiveWriterTest, StoresAndReadsInTheOrderGivenAndTellsTheSize) {
    auto writer = start(file());
    for (int m = 0; m < 5; ++m) writer->store([m](Archive& a) { a.store_reading(reading(m)); });
    std::size_t seen = 0;
    // A read is queued behind the stores given before it, so it sees all five. It gets a null
    // pointer when there is no archive to read, and 99 would then tell that from an empty one.
    writer->read([&seen](Archive* a) {
        seen = a != nullptr ? a->readings({51.5, -0.12}, WHEN, WHEN + hours(1)).size() : 99;
    });
    // `seen` is a plain variable set on the writer's thread, and may be read here only because
    // wait_idle() returns after the read has run.
    writer->wait_idle();
    EXPECT_EQ(seen, 5u);
    EXPECT_GT(size_.load(), 0u);
    writer.reset();
    EXPECT_EQ(minutes_in(file()), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(told_.told(News::Unwritable) + told_.told(News::SetAside), 0u);
}

// A result the archive cannot take is said, and what comes after is kept as ever.
TEST_F(ArchiveWriterTest, AResultThatCannotBeKeptIsSaid) {
    auto writer = start(file());
    // An error that is not the archive's own concerns this store alone: it is reported as NotKept
    // and not tried again, and the writer goes on to the next.
    writer->store([](Archive&) { throw std::runtime_error("no such column"); });
    writer->store([](Archive& a) { a.store_reading(reading(1)); });
    writer.reset();
    EXPECT_EQ(told_.told(News::NotKept), 1u);
    EXPECT_EQ(minutes_in(file()), std::vector<int>{1});
}

TEST_F(ArchiveWriterTest, WaitingStoreOfAKeyIsReplacedByTheNewest) {
    auto writer = start(file());
    // The thread held in a read while the stores come, faster than it takes them.
    std::mutex hold;
    // Locked before the read is queued, so the writer's thread is sure to stop inside the read and
    // the stores below pile up behind it.
    std::unique_lock held(hold);
    writer->read([&hold](Archive*) { std::lock_guard wait(hold); });
    for (int m = 0; m < 5; ++m)
        writer->store([m](Archive& a) { a.store_reading(reading(m)); }, "feed");
    writer->store([](Archive& a) { a.store_reading(reading(10)); });  // no key: kept as it is
    writer->store([](Archive& a) { a.store_reading(reading(5)); }, "feed");
    // Must come before the reset: ending the writer waits for its thread, which waits for this
    // lock.
    held.unlock();
    writer.reset();
    // The first waiting store of the key took each newer one in its place.
    EXPECT_EQ(minutes_in(file()), (std::vector<int>{5, 10}));
}

// Stores are held back so that several can be written together, here for an hour. Waiting for idle
// and ending the writer each write at once what is held, or this test would take that hour.
TEST_F(ArchiveWriterTest, StoreWaitsItsMomentUnlessWaitedForOrAtTheEnd) {
    auto writer = start(file(), milliseconds(50), hours(1));
    writer->store([](Archive& a) { a.store_reading(reading(0)); });
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(size_.load(), 0u);  // not written yet: the size is told after each store
    writer->wait_idle();          // at once, not in an hour
    EXPECT_EQ(minutes_in(file()), (std::vector<int>{0}));
    writer->store([](Archive& a) { a.store_reading(reading(1)); });
    writer.reset();
    EXPECT_EQ(minutes_in(file()), (std::vector<int>{0, 1}));
}

TEST_F(ArchiveWriterTest, StoreGivenToWakeLaterWaitsForTheWake) {
    auto writer = start(file());
    writer->wait_idle();  // the file open, the thread asleep
    // Puts the store in the queue and leaves the thread asleep, for a caller that will wake it
    // later for several things at once.
    writer->store([](Archive& a) { a.store_reading(reading(0)); }, {}, ArchiveWriter::Wake::Later);
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(size_.load(), 0u);
    writer->wake();
    // Polls the size instead of calling wait_idle(), which would itself get the store written and
    // hide whether wake() had done so.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (size_.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(1));
    EXPECT_GT(size_.load(), 0u);
    writer.reset();
    EXPECT_EQ(minutes_in(file()), (std::vector<int>{0}));
}

TEST_F(ArchiveWriterTest, StoresGivenBeforeTheEndAreWritten) {
    auto writer = start(file());
    // Fifty stores are well under the limit of 200, so a missing one would have been lost at the
    // end and not dropped from the backlog.
    for (int m = 0; m < 50; ++m) writer->store([m](Archive& a) { a.store_reading(reading(m)); });
    writer.reset();  // no wait: the end itself finishes them
    EXPECT_EQ(minutes_in(file()).size(), 50u);
}

TEST_F(ArchiveWriterTest, DamagedFileIsSetAsideOnceAndANewOneStarted) {
    // Random bytes, and one truncated after it was written: SQLite finds either damaged, the
    // first when it opens it, the second when its pages are read.
    for (const bool truncated : {false, true}) {
        SCOPED_TRACE(truncated ? "truncated" : "random bytes");
        // A folder and a Told for each of the two rounds, as the news is counted and exactly one
        // SetAside is expected in each.
        testing::TempDir dir;
        const std::filesystem::path path = dir / ARCHIVE_FILE_NAME;
        if (truncated) {
            Archive archive(path);
            for (int m = 0; m < 3000; ++m) archive.store_reading(reading(m));
        } else {
            std::string bytes(32 * 1024, '\0');
            std::mt19937 random(29);
            for (char& c : bytes) c = static_cast<char>(random());
            testing::write_bytes(path, bytes);
        }
        // Done after the block above has closed the archive, when its log has been written into
        // the file. The third that is left still begins with a sound header.
        if (truncated) std::filesystem::resize_file(path, std::filesystem::file_size(path) / 3);
        Told told;
        {
            ArchiveWriter writer(
                path, [&told](const ArchiveNews& n) { told.add(n); }, [](std::uint64_t) {},
                {milliseconds(50), 200, [] { return WHEN; }});
            // The start's check, as the program asks for it once the last state is shown.
            writer.upkeep([](Archive& a) {
                // check() answers false for a damaged file, and the writer learns of it through
                // this exception, which makes it set the file aside. With random bytes the file
                // was already replaced on opening, so the check passes on the new one and nothing
                // is told twice.
                if (!a.check()) throw ArchiveError(ArchiveError::Kind::Damaged, "check");
            });
            // Given before the damage is dealt with, and still it must end up in the new file.
            writer.store([](Archive& a) { a.store_reading(reading(7)); });
            writer.wait_idle();
        }
        ASSERT_EQ(told.told(News::SetAside), 1u);
        // The writer's clock gives 02:42:00 on 3 January 2027. The detail is the bare file name,
        // without its folder.
        EXPECT_EQ(told.detail(News::SetAside), "archive.sqlite.damaged-20270103-024200");
        EXPECT_TRUE(std::filesystem::exists(dir / "archive.sqlite.damaged-20270103-024200"));
        Archive fresh(path);
        EXPECT_TRUE(fresh.check());
        // The truncated file held minutes 0 to 2999, of which 61 lie in this range. Finding one
        // shows that the new archive began empty and took just the store of minute 7.
        EXPECT_EQ(fresh.readings({51.5, -0.12}, WHEN, WHEN + hours(1)).size(), 1u);
    }
}

TEST_F(ArchiveWriterTest, FolderThatTakesNoFileKeepsTheStoresUntilItDoes) {
    // A folder that cannot take a new file: a file stands where the folder should be (so that
    // root, whom a folder's mode does not stop, meets it too), and a folder of mode 0500 for
    // everyone else.
    for (const bool by_mode : {false, true}) {
        // Root may write into a folder whatever its mode, so for root this round would find no
        // obstacle.
        if (by_mode && ::geteuid() == 0) continue;
        SCOPED_TRACE(by_mode ? "mode 0500" : "no folder");
        const std::filesystem::path folder = dir_ / (by_mode ? "by-mode" : "by-file");
        if (by_mode) {
            std::filesystem::create_directory(folder);
            ::chmod(folder.c_str(), 0500);
        } else {
            testing::write_bytes(folder, "not a folder");
        }
        Told told;
        auto writer = std::make_unique<ArchiveWriter>(
            folder / ARCHIVE_FILE_NAME, [&told](const ArchiveNews& n) { told.add(n); },
            [](std::uint64_t) {},
            ArchiveWriter::Options{milliseconds(30), 200, [] { return WHEN; }});
        for (int m = 0; m < 3; ++m) writer->store([m](Archive& a) { a.store_reading(reading(m)); });
        bool read_nothing = false;
        // A store waits for the file, but a read does not: it runs at once with a null pointer, so
        // whoever asked gets an answer.
        writer->read([&read_nothing](Archive* a) { read_nothing = a == nullptr; });
        // Returns although three stores are still unwritten. Being idle means that nothing can be
        // done for now, or this call would hang for as long as the folder is missing.
        writer->wait_idle();
        EXPECT_TRUE(read_nothing);
        ASSERT_TRUE(told.wait_for(News::Unwritable));
        // Tried again and again, told once.
        std::this_thread::sleep_for(milliseconds(120));
        // In 120 ms, at 30 ms between tries, the writer has failed several times over. The news is
        // of the change from writable to not, so it stays at one.
        EXPECT_EQ(told.told(News::Unwritable), 1u);

        if (by_mode) {
            ::chmod(folder.c_str(), 0700);
        } else {
            std::filesystem::remove(folder);
            std::filesystem::create_directory(folder);
        }
        // No store was given since the folder was mended: the writer found out by its own retry.
        ASSERT_TRUE(told.wait_for(News::Writable));
        writer->store([](Archive& a) { a.store_reading(reading(3)); });
        writer.reset();
        // The three that waited are there together with the one given afterwards, none lost.
        EXPECT_EQ(minutes_in(folder / ARCHIVE_FILE_NAME), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST_F(ArchiveWriterTest, FullDiskKeepsTheStoresAndWritesThemOnceThereIsRoom) {
    auto writer = start(file());
    writer->store([](Archive& a) { a.store_reading(reading(0)); });
    // Waits for the first store, so that the file exists with its tables and its size can serve as
    // the limit below.
    writer->wait_idle();
    {
        // No file may grow: the next stores find the disk full.
        testing::FileSizeLimit full(std::filesystem::file_size(file()));
        for (int m = 1; m < 40; ++m)
            writer->store([m](Archive& a) {
                WeatherSnapshot r = reading(m);
                r.location_label = std::string(4000, 'x');  // more than fits in what is left
                a.store_reading(r);
            });
        // Both waits are inside the block, while the limit holds. The stores are then known to
        // have failed and to be waiting, before room comes back when the block ends.
        ASSERT_TRUE(told_.wait_for(News::Unwritable));
        writer->wait_idle();
    }
    ASSERT_TRUE(told_.wait_for(News::Writable));
    writer.reset();
    std::vector<int> expected;
    for (int m = 0; m < 40; ++m) expected.push_back(m);
    // All forty, from the one written before the disk was full to the last that waited. The check
    // after it shows that the writes which failed left the file whole.
    EXPECT_EQ(minutes_in(file()), expected);
    EXPECT_TRUE(Archive(file()).check());
}

// With room for 10 waiting stores and 25 given, the oldest 15 are dropped, and minutes 15 to 24
// reach the file once the folder is there.
TEST_F(ArchiveWriterTest, BacklogKeepsTheNewestStores) {
    testing::write_bytes(dir_ / "no-folder", "");
    auto writer = std::make_unique<ArchiveWriter>(
        dir_ / "no-folder" / ARCHIVE_FILE_NAME, [this](const ArchiveNews& n) { told_.add(n); },
        [](std::uint64_t) {}, ArchiveWriter::Options{milliseconds(20), 10, [] { return WHEN; }});
    for (int m = 0; m < 25; ++m) writer->store([m](Archive& a) { a.store_reading(reading(m)); });
    // Makes sure the writer has met the obstacle with all 25 given, before the folder is put
    // right.
    writer->wait_idle();
    std::filesystem::remove(dir_ / "no-folder");
    std::filesystem::create_directory(dir_ / "no-folder");
    ASSERT_TRUE(told_.wait_for(News::Writable));
    writer.reset();
    std::vector<int> newest;
    for (int m = 15; m < 25; ++m) newest.push_back(m);
    EXPECT_EQ(minutes_in(dir_ / "no-folder" / ARCHIVE_FILE_NAME), newest);
}

// Unlike a damaged file, a newer program's file is neither set aside nor replaced, and unlike a
// full disk it is not worth waiting for. The store is given up, the read gets a null pointer, and
// the news is told once.
TEST_F(ArchiveWriterTest, FileOfANewerProgramIsNeitherReadNorWritten) {
    {
        SQLite::Database db(file(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("PRAGMA user_version = 99");
    }
    // Taken before the writer starts, to compare with the size after it has ended.
    const std::uintmax_t bytes = std::filesystem::file_size(file());
    auto writer = start(file());
    writer->store([](Archive& a) { a.store_reading(reading(1)); });
    bool read_nothing = false;
    writer->read([&read_nothing](Archive* a) { read_nothing = a == nullptr; });
    writer->wait_idle();
    writer.reset();
    EXPECT_TRUE(read_nothing);
    EXPECT_EQ(told_.told(News::TooNew), 1u);
    EXPECT_EQ(std::filesystem::file_size(file()), bytes);
}

TEST_F(ArchiveWriterTest, LongUpkeepIsCutShortAtTheEnd) {
    auto writer = start(file());
    std::atomic<bool> started = false;
    std::atomic<bool> cut = false;
    // The loop has no end of its own, so the upkeep can finish only if ending the writer
    // interrupts the check under way, which then throws an error of kind Interrupted.
    writer->upkeep([&](Archive& a) {
        started = true;
        try {
            for (;;) a.check();  // as long as a year's archive takes, and longer
        } catch (const ArchiveError& e) {
            cut = e.kind() == ArchiveError::Kind::Interrupted;
            // Thrown on, so that the writer too learns that the upkeep was cut short.
            throw;
        }
    });
    while (!started) std::this_thread::sleep_for(milliseconds(1));
    // Measured once the upkeep is known to have begun, so the end really meets one in progress.
    // Five seconds is a generous bound for the interruption to take effect.
    const auto t0 = steady_clock::now();
    writer.reset();
    EXPECT_LT(steady_clock::now() - t0, seconds(5));
    EXPECT_TRUE(cut);
}

}  // namespace
}  // namespace nimbrel
