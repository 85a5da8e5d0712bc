// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files/file_io.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

using namespace nimbrel;
namespace fs = std::filesystem;

namespace {

TEST(ReplaceFile, CreatesAndReplacesLeavingNoTemporaryFile) {
    nimbrel::testing::TempDir dir;
    const fs::path path = dir / "out.txt";
    EXPECT_EQ(replace_file(path, "first"), "");
    EXPECT_EQ(read_file(path), "first");
    EXPECT_EQ(replace_file(path, "second, longer"), "");
    EXPECT_EQ(read_file(path), "second, longer");
    EXPECT_EQ(replace_file(path, ""), "");
    EXPECT_EQ(read_file(path), "");
    EXPECT_EQ(replace_file(path, "named", dir / "out.txt.part"), "");
    EXPECT_EQ(read_file(path), "named");
    EXPECT_EQ(nimbrel::testing::folder_entries(dir.path()), std::vector<std::string>{"out.txt"});
}

TEST(ReplaceFile, FailuresNameTheSystemsReason) {
    nimbrel::testing::TempDir dir;
    fs::create_directory(dir / "folder");
    nimbrel::testing::write_bytes(dir / "file", "x");
    const struct {
        fs::path path;
        const char* reason;
    } cases[] = {
        {dir / "folder", "Is a directory"},
        {dir / "file" / "inside", "Not a directory"},
        {dir / "missing" / "inside", "No such file or directory"},
        {fs::path(), "No such file or directory"},
    };
    for (const auto& c : cases) EXPECT_EQ(replace_file(c.path, "bytes"), c.reason) << c.path;
    EXPECT_EQ(nimbrel::testing::folder_entries(dir.path()),
              (std::vector<std::string>{"file", "folder"}));
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// A write that fails partway (the file size limit stands in for a full disk): the earlier file
// keeps its bytes and no temporary file is left, with a random name or a given one.
TEST(ReplaceFile, AWriteCutShortKeepsTheEarlierFile) {
    nimbrel::testing::TempDir dir;
    const fs::path path = dir / "kept.log";
    nimbrel::testing::write_bytes(path, "the earlier file");
    const std::string big(64 * 1024, 'x');
    {
        nimbrel::testing::FileSizeLimit limit(4096);
        EXPECT_EQ(replace_file(path, big), "File too large");
        EXPECT_EQ(replace_file(path, big, dir / "kept.log.tmp"), "File too large");
    }
    EXPECT_EQ(read_file(path), "the earlier file");
    EXPECT_EQ(nimbrel::testing::folder_entries(dir.path()), std::vector<std::string>{"kept.log"});
}

#ifndef _WIN32
fs::perms mode_of(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

// Kept with other dotfiles and linked into place: the target is written, the link stays.
TEST(ReplaceFile, WritesThroughSymbolicLinks) {
    nimbrel::testing::TempDir dir;
    fs::create_directory(dir / "dotfiles");
    nimbrel::testing::write_bytes(dir / "dotfiles" / "config.json", "old");
    fs::create_symlink("dotfiles/config.json", dir / "relative.json");
    fs::create_symlink(dir / "relative.json", dir / "chain.json");  // absolute, to a link
    EXPECT_EQ(replace_file(dir / "chain.json", "new"), "");
    EXPECT_TRUE(fs::is_symlink(dir / "chain.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative.json"));
    EXPECT_EQ(read_file(dir / "dotfiles" / "config.json"), "new");
    EXPECT_EQ(nimbrel::testing::folder_entries(dir / "dotfiles"),
              std::vector<std::string>{"config.json"});
    // A link to a file not there yet makes the file.
    fs::create_symlink("dotfiles/later.json", dir / "later.json");
    EXPECT_EQ(replace_file(dir / "later.json", "made"), "");
    EXPECT_TRUE(fs::is_symlink(dir / "later.json"));
    EXPECT_EQ(read_file(dir / "dotfiles" / "later.json"), "made");
}

// In a folder everyone may write to, with its sticky bit (/tmp), a link planted by another user
// is not followed, as the kernel would not follow it: the file takes the link's own place and
// the file it pointed to stays as it was. A link of the user's own there is followed, and so is
// one in a folder of the user's own; with Links::Replace no link is followed.
TEST(ReplaceFile, LinksAreFollowedOnlyWhereTheKernelWould) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root to make";
    nimbrel::testing::TempDir dir;
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    nimbrel::testing::write_bytes(dir / "victim.txt", "the victim's own");
    const uid_t other = 65534;  // nobody

    fs::create_symlink(dir / "victim.txt", shared / "report.log");
    ASSERT_EQ(::lchown((shared / "report.log").c_str(), other, other), 0);
    EXPECT_EQ(replace_file(shared / "report.log", "exported"), "");
    EXPECT_FALSE(fs::is_symlink(shared / "report.log"));
    EXPECT_EQ(read_file(shared / "report.log"), "exported");
    EXPECT_EQ(read_file(dir / "victim.txt"), "the victim's own");

    // The user's own link in the same folder, and another user's in a folder of the user's own.
    fs::create_symlink(dir / "victim.txt", shared / "mine.log");
    EXPECT_EQ(replace_file(shared / "mine.log", "through my link"), "");
    EXPECT_TRUE(fs::is_symlink(shared / "mine.log"));
    EXPECT_EQ(read_file(dir / "victim.txt"), "through my link");
    fs::create_symlink(dir / "victim.txt", dir / "theirs.log");
    ASSERT_EQ(::lchown((dir / "theirs.log").c_str(), other, other), 0);
    EXPECT_EQ(replace_file(dir / "theirs.log", "followed"), "");
    EXPECT_EQ(read_file(dir / "victim.txt"), "followed");

    // Asked to replace links: the link goes, its target stays.
    EXPECT_EQ(replace_file(dir / "theirs.log", "in its place", {}, Links::Replace), "");
    EXPECT_FALSE(fs::is_symlink(dir / "theirs.log"));
    EXPECT_EQ(read_file(dir / "victim.txt"), "followed");
}

TEST(ReplaceFile, AReplacedFileKeepsItsPermissions) {
    nimbrel::testing::TempDir dir;
    const fs::path path = dir / "private.log";
    for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                           fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
        nimbrel::testing::write_bytes(path, "before");
        fs::permissions(path, mode);
        EXPECT_EQ(replace_file(path, "after"), "");
        EXPECT_EQ(mode_of(path), mode);
        EXPECT_EQ(read_file(path), "after");
    }
    // A new file gets what new files get under the umask.
    const mode_t umask_was = ::umask(022);
    EXPECT_EQ(replace_file(dir / "new.log", "made"), "");
    ::umask(umask_was);
    EXPECT_EQ(mode_of(dir / "new.log"), fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::others_read);
}
#endif

// Writers of one file never share a temporary file: each replacement is whole, whoever wins.
TEST(ReplaceFile, WritersOfOneFileDoNotShareATemporaryFile) {
    nimbrel::testing::TempDir dir;
    const fs::path path = dir / "config.json";
    const std::string a(20000, 'a'), b(30000, 'b');
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& bytes) {
        for (int n = 0; n < 100; ++n)
            if (!replace_file(path, bytes).empty()) ++failures;
    };
    std::thread first(writer, std::cref(a)), second(writer, std::cref(b));
    for (int n = 0; n < 200; ++n) {
        const auto text = read_file(path);
        EXPECT_TRUE(!text || *text == a || *text == b);
    }
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(nimbrel::testing::folder_entries(dir.path()),
              std::vector<std::string>{"config.json"});
}

}  // namespace
