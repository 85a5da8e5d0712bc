// SPDX-License-Identifier: GPL-3.0-or-later
// A process killed while it saves the configuration leaves config.json whole: the file before
// the save or the file after it, never a mix or a part.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "foundation/settings/config_store.h"
#include "support/temp_dir.h"

namespace nimbrel {
namespace {

// Accepts only one complete version as the saver builds it: 2000 keys, each holding 40 copies of
// the same letter, a or b. The letter comes from key_0 and the other values are held against it,
// so a file mixing both versions fails just as a shortened one does.
bool is_one_of_the_versions(const JsonObject& cfg) {
    if (cfg.size() != 2000) return false;
    const Json* first = cfg.find("key_0");
    if (first == nullptr || !first->is_string() || first->as_string().size() != 40) return false;
    // The size was checked above, so there is a first character to take.
    const std::string expected(40, first->as_string()[0]);
    for (const auto& [key, value] : cfg)
        if (!value.is_string() || value.as_string() != expected) return false;
    return expected[0] == 'a' || expected[0] == 'b';
}

TEST(KillSafety, ConfigurationSurvivesSigkillAtAnyMoment) {
    testing::TempDir dir;
    const std::string path = (dir / "config.json").string();
    // The fixed seed gives the same pauses in each run; where in a save the kill lands still
    // depends on scheduling.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> pause_us(0, 20000);
    // The folder outlives the round, so each later saver starts on the file the last kill left.
    for (int round = 0; round < 200; ++round) {
        // The saver tells through a pipe when its first save is done.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        pid_t pid = 0;
        char* const args[] = {const_cast<char*>(NIMBREL_CONFIG_SAVER),
                              const_cast<char*>(path.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&pid, NIMBREL_CONFIG_SAVER, &actions, nullptr, args, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        char byte = 0;
        // Our copy of the write end is closed by now, so a saver that dies before its first save
        // gives end of file, a read of 0, and not an endless wait.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The saver's loop has no end, so death by signal shows it was still running and had not
        // quit with an error.
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::optional<std::string> text = read_file(path);
        ASSERT_TRUE(text.has_value());
        ASSERT_TRUE(is_one_of_the_versions(config_from_bytes(*text))) << "round " << round;
    }
}

}  // namespace
}  // namespace nimbrel
