/*
 * Checks that replace_file either puts the given bytes in a file's place or leaves the folder as
 * it was. Success is an empty string and failure is the system's error text, so the tests compare
 * the returned string first and then look at the disk. The closing folder listings are what catch
 * a temporary file left behind. Each test has a TempDir of its own, so no files pass from one to
 * another.
 */
#include "foundation/file_io.h"

#include <gtest/gtest.h>

#include <iterator>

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
    // Here the caller names the temporary file; it has to be gone afterwards just like one with a
    // random name.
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
    // The listing above shows only the top level, so the folder that was refused as a target is
    // looked into separately.
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

// A write that fails partway (the file size limit stands in for a full disk): the earlier file
// keeps its bytes and no temporary file is left, with a random name or a given one.
TEST(ReplaceFile, AWriteCutShortKeepsTheEarlierFile) {
    nimbrel::testing::TempDir dir;
    const fs::path path = dir / "kept.log";
    nimbrel::testing::write_bytes(path, "the earlier file");
    // 65,536 bytes against the limit of 4,096 below, so the write cannot complete.
    const std::string big(64 * 1024, 'x');
    {
        nimbrel::testing::FileSizeLimit limit(4096);
        EXPECT_EQ(replace_file(path, big), "File too large");
        EXPECT_EQ(replace_file(path, big, dir / "kept.log.tmp"), "File too large");
    }
    EXPECT_EQ(read_file(path), "the earlier file");
    EXPECT_EQ(nimbrel::testing::folder_entries(dir.path()), std::vector<std::string>{"kept.log"});
}

}  // namespace
