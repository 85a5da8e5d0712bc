// SPDX-License-Identifier: GPL-3.0-or-later
// A process killed while it stores into the archive leaves it whole: every result it had
// committed is there, the one under way is there whole or not at all, and SQLite finds nothing
// damaged.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "foundation/archive/archive.h"
#include "support/temp_dir.h"

namespace nimbrel {
namespace {

TEST(ArchiveKill, EveryWholeResultSurvivesSigkillAtAnyMoment) {
    testing::TempDir dir;
    const std::string path = (dir / ARCHIVE_FILE_NAME).string();
    std::mt19937 random(35);
    std::uniform_int_distribution<int> pause_us(0, 40000);
    // Results told committed, and the rounds: each may have committed one more, untold.
    std::size_t told_committed = 0;
    for (int round = 0; round < 25; ++round) {
        const std::string run = "run" + std::to_string(round);
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, told[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, told[0]);
        pid_t pid = 0;
        char* const args[] = {const_cast<char*>(NIMBREL_ARCHIVE_STORER),
                              const_cast<char*>(path.c_str()), const_cast<char*>(run.c_str()),
                              nullptr};
        ASSERT_EQ(posix_spawn(&pid, NIMBREL_ARCHIVE_STORER, &actions, nullptr, args, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(told[1]);
        char byte = 0;
        ASSERT_EQ(::read(told[0], &byte, 1), 1);  // storing, not starting
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Every byte still in the pipe is a result committed before the kill.
        told_committed += 1;
        char bytes[4096];
        for (ssize_t n; (n = ::read(told[0], bytes, sizeof bytes)) > 0;)
            told_committed += static_cast<std::size_t>(n);
        ::close(told[0]);

        Archive archive(path);
        ASSERT_TRUE(archive.check()) << "round " << round;
        const std::size_t events = archive.events({}).size();
        ASSERT_EQ(events % 100, 0u) << "a result stored in part, round " << round;
        const std::size_t results = events / 100;
        ASSERT_GE(results, told_committed) << "a committed result lost, round " << round;
        ASSERT_LE(results, told_committed + static_cast<std::size_t>(round) + 1);
        // The feed's list is the last result's, whole.
        ASSERT_EQ(archive.last_feed("all_day")->events.size(), 100u);
    }
    EXPECT_GT(told_committed, 25u);
}

}  // namespace
}  // namespace nimbrel
