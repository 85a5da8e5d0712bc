// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/platform/platform.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/temp_dir.h"

using namespace nimbrel;

// Checks the platform functions against real sockets, files, links and pipes on POSIX systems: who
// is at the other end of a local socket, what gets read, and which mode a created file has. The
// socket test first uses a pair within this process, then, as root only, a forked child that has
// changed its user. The file tests each work in a temporary folder, and mode_of supplies the
// permission bits that the last one compares.
TEST(Platform, ThePeerOfALocalSocketIsToldByItsUser) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(platform::peer_is_this_user(pair[0]));
    EXPECT_TRUE(platform::peer_is_this_user(pair[1]));
    ::close(pair[0]);
    ::close(pair[1]);
    EXPECT_FALSE(platform::peer_is_this_user(-1));

    if (::geteuid() != 0) GTEST_SKIP() << "a peer of another user's needs root to start";
    // Another user connects: a child that has become nobody.
    nimbrel::testing::TempDir dir;
    // Both this and the chmod of the socket below are for the child: as user 65534 it must pass
    // through the folder and have write permission on the socket to connect.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (dir / "socket").string();
    // Strictly less, because the copy below also takes the terminating null.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    // Listening starts before the fork, so the child can connect even before the parent reaches
    // accept.
    ASSERT_EQ(::listen(server, 1), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The order of the && matters: the child gives up root first, so the connection is made as
        // the other user.
        const bool ok =
            ::setuid(65534) == 0 &&
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        char wait_for_close = 0;
        // Blocks until the parent closes its end, keeping the peer alive while it is examined. The
        // parent must therefore close before waitpid, or each would wait for the other.
        if (ok) (void)::read(client, &wait_for_close, 1);
        ::_exit(ok ? 0 : 1);
    }
    const int accepted = ::accept(server, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    EXPECT_FALSE(platform::peer_is_this_user(accepted));
    ::close(accepted);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(server);
}

namespace {

// Gives 0 when stat fails, which cannot pass for the 0600 expected below.
unsigned mode_of(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

}  // namespace

// Only a regular file within the size is read; a device or a pipe is refused at once, never
// read without end or waited on.
TEST(Platform, OnlyARegularFileWithinItsSizeIsRead) {
    nimbrel::testing::TempDir dir;
    const std::filesystem::path file = dir / "small";
    ASSERT_TRUE(platform::append_private(file, "12345"));
    EXPECT_EQ(platform::read_regular_file(file, 5), std::optional<std::string>("12345"));
    // Five bytes against a limit of four give nothing at all, not the first four bytes.
    EXPECT_EQ(platform::read_regular_file(file, 4), std::nullopt);
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    EXPECT_EQ(platform::read_regular_file(dir / "zero", 1 << 20), std::nullopt);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(platform::read_regular_file(dir / "pipe", 1 << 20), std::nullopt);
    EXPECT_EQ(platform::read_regular_file(dir.path(), 1 << 20), std::nullopt);
    EXPECT_EQ(platform::read_regular_file(dir / "missing", 1 << 20), std::nullopt);
}

// The files of the data folder are made for the user alone; one that is there keeps its mode.
TEST(Platform, PrivateFilesAreMadeForTheUserAlone) {
    nimbrel::testing::TempDir dir;
    // The umask belongs to the whole process, so it is put back below. Under 022 a file created
    // with 0666 would come out as 0644, so 0600 has to be asked for.
    const mode_t was = ::umask(022);
    EXPECT_TRUE(platform::create_private_file(dir / "made"));
    EXPECT_TRUE(platform::append_private(dir / "appended", "line\n"));
    EXPECT_TRUE(platform::append_private(dir / "appended", "line\n"));
    EXPECT_EQ(mode_of(dir / "made"), 0600u);
    EXPECT_EQ(mode_of(dir / "appended"), 0600u);
    ::chmod((dir / "made").c_str(), 0640);
    EXPECT_TRUE(platform::create_private_file(dir / "made"));
    EXPECT_EQ(mode_of(dir / "made"), 0640u);
    EXPECT_FALSE(platform::create_private_file(dir / "no folder" / "file"));
    ::umask(was);
    EXPECT_EQ(platform::read_regular_file(dir / "appended", 100),
              std::optional<std::string>("line\nline\n"));
}
#endif
