// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/log_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <atomic>

#include "foundation/log/log_text.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

using namespace nimbrel;
namespace fs = std::filesystem;

namespace {

// Bytes that test every way a cut can go wrong: CRLF, a lone CR, multi-byte characters, bytes
// that are not UTF-8, an encoded surrogate, and a last line without a line end.
const std::string TRICKY =
    "one\r\ntwo\rthree\n\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80\r\r\n\nbad\xff\xfe \xc3 x\xe2\x82"
    "y\xed\xa0\x80z\rend";

std::string clean_in_pieces(std::string_view bytes, std::size_t piece) {
    LogTextNormalizer normalizer;
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        normalizer.append(bytes.substr(at, piece), out);
    normalizer.finish(out);
    return out;
}

// The table of single cases is in the Logs tab's tests (tests/shell/log_test.cpp), through the
// view's text builder; here the whole tricky text, in pieces of every length.
TEST(LogText, CleanTextDoesNotDependOnThePieces) {
    const std::string clean = normalize_log_text(TRICKY);
    EXPECT_EQ(clean,
              "one\ntwo\nthree\n\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80\n\n\nbad  x"
              "yz\nend");
    for (std::size_t piece = 1; piece <= 8; ++piece)
        EXPECT_EQ(clean_in_pieces(TRICKY, piece), clean) << "pieces of " << piece;
}

TEST(LogText, ASplitAnywhereInTheTailRegionGivesTheSameText) {
    const std::string whole = normalize_log_text(TRICKY);
    for (std::size_t region = 1; region < TRICKY.size(); ++region) {
        const std::size_t split = region + log_split_point(std::string_view(TRICKY).substr(region));
        ASSERT_LE(split, TRICKY.size());
        EXPECT_EQ(
            normalize_log_text(TRICKY.substr(0, split)) + normalize_log_text(TRICKY.substr(split)),
            whole)
            << "region from " << region << ", split at " << split;
    }
    // Just after the first line end; without one, at the first byte that starts a character.
    EXPECT_EQ(log_split_point("ab\r\ncd\n"), 4u);
    EXPECT_EQ(log_split_point("ab\rcd"), 3u);
    EXPECT_EQ(log_split_point("\x82\xacxyz"), 2u);
    EXPECT_EQ(log_split_point("ab\r"), 0u);  // the CR's LF may follow: no line end is known
}

TEST(LogStore, BlocksEndAtLineEndsNearTheirSize) {
    struct Case {
        std::string text;
        std::size_t block;
        bool final;
        std::size_t length;
    } cases[] = {
        {"aaaa\nbb\ncc\n", 8, false, 8},        // the last line end within the block
        {"aaaaaaaaaa\nb\n", 4, false, 11},      // a longer line goes whole
        {"abc", 8, false, 0},                   // not enough yet
        {"abc", 8, true, 3},                    // the rest
        {"aaaaaaaaaaaaaaaaaaaa", 4, false, 4},  // a line of more than four blocks is cut
        {"aaa\xe2\x82\xac" + std::string(20, 'b'), 4, false, 3},  // before the character
        {"", 8, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next_block_length(c.text, c.block, c.final), c.length) << c.text;
}

TEST(LogStore, PacksAndUnpacksWithCounts) {
    LogPacker packer;
    const std::string text = normalize_log_text(TRICKY) + std::string(5000, 'x') + "\n";
    const LogBlock block = packer.pack(text);
    EXPECT_EQ(block.bytes, text.size());
    EXPECT_EQ(block.lines, 8u);
    EXPECT_LT(block.packed.size(), text.size() / 4);
    EXPECT_EQ(packer.unpack(block), text);
    EXPECT_EQ(packer.unpack(packer.pack("")), "");

    LogBlock damaged = block;
    damaged.packed[damaged.packed.size() / 2] ^= 0x5a;
    damaged.packed.resize(damaged.packed.size() - 3);
    EXPECT_EQ(packer.unpack(damaged), "");
}

TEST(LogStore, FindsTheBlockOfEachLine) {
    LogBlockStore store;
    store.insert(0, {LogBlock{"", 10, 3}, LogBlock{"", 0, 0}, LogBlock{"", 20, 2}});
    store.insert(1, {LogBlock{"", 5, 1}});  // lines: 3, 1, 0, 2
    EXPECT_EQ(store.total_lines(), 6u);
    EXPECT_EQ(store.total_bytes(), 35u);
    EXPECT_EQ(store.lines_before(2), 4u);
    // Where each line starts: line 4 starts in block 2, empty here, which the text of block 3
    // follows at once.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {2, 0}, {3, 1}, {4, 2},
                                                         {5, 3}, {6, 3}, {99, 3}};
    for (const auto& [line, block] : cases) EXPECT_EQ(store.block_of_line(line), block) << line;

    // A line longer than four blocks, cut into pieces without line feeds: it starts in its
    // first piece, not in the block that ends it.
    LogBlockStore cut;
    cut.insert(0, {LogBlock{"", 20, 2}, LogBlock{"", 100, 0}, LogBlock{"", 100, 0},
                   LogBlock{"", 50, 1}, LogBlock{"", 10, 1}});
    const std::pair<std::size_t, std::size_t> long_line[] = {{0, 0}, {1, 0}, {2, 1}, {3, 4}};
    for (const auto& [line, block] : long_line) EXPECT_EQ(cut.block_of_line(line), block) << line;
    LogBlockStore starts_long;
    starts_long.insert(0, {LogBlock{"", 100, 0}, LogBlock{"", 100, 0}, LogBlock{"", 5, 1}});
    EXPECT_EQ(starts_long.block_of_line(0), 0u);
    EXPECT_EQ(starts_long.block_of_line(1), 2u);
}

// The file in blocks: the tail read at once, the head packed later; together the clean text.
TEST(LogStore, FileReadAsTailAndHeadIsTheWholeCleanText) {
    nimbrel::testing::TempDir dir;
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes += TRICKY + "\n";
    const std::string whole = normalize_log_text(bytes);
    nimbrel::testing::write_bytes(dir / "x.log", bytes);
    for (std::size_t tail :
         {std::size_t{1}, std::size_t{7}, std::size_t{100}, bytes.size(), bytes.size() * 2}) {
        for (std::size_t block : {std::size_t{1}, std::size_t{16}, std::size_t{300}}) {
            std::optional<LogFileStart> start = open_log_file(dir / "x.log", tail);
            ASSERT_TRUE(start);
            EXPECT_LE(start->head_bytes, bytes.size());
            const std::atomic<bool> stop{false};
            const auto head = pack_log_head(*start->file, start->head_bytes, block, stop);
            ASSERT_TRUE(head);
            LogPacker packer;
            std::string text;
            for (const LogBlock& b : *head) {
                EXPECT_LE(b.bytes, std::max<std::size_t>(block * 4, 200));
                text += packer.unpack(b);
            }
            EXPECT_EQ(text + start->tail, whole) << "tail " << tail << ", block " << block;
        }
    }
}

TEST(LogStore, HeadIsReadFromTheFileAsItWasWhenOpened) {
    nimbrel::testing::TempDir dir;
    const std::string bytes = std::string(3000, 'a') + "\n" + std::string(10, 'b') + "\n";
    nimbrel::testing::write_bytes(dir / "x.log", bytes);
    std::optional<LogFileStart> start = open_log_file(dir / "x.log", 100);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->tail, std::string(10, 'b') + "\n");
    // Deleted and written anew: the open file still reads the old bytes.
    fs::remove(dir / "x.log");
    nimbrel::testing::write_bytes(dir / "x.log", "new\n");
    const std::atomic<bool> stop{false};
    const auto head = pack_log_head(*start->file, start->head_bytes, 1000, stop);
    ASSERT_TRUE(head);
    LogPacker packer;
    std::string text;
    for (const LogBlock& b : *head) text += packer.unpack(b);
    EXPECT_EQ(text, std::string(3000, 'a') + "\n");

    const std::atomic<bool> stopped{true};
    EXPECT_FALSE(pack_log_head(*start->file, start->head_bytes, 1000, stopped));
    EXPECT_FALSE(open_log_file(dir / "missing.log", 100));
    fs::create_directory(dir / "folder.log");
    EXPECT_FALSE(open_log_file(dir / "folder.log", 100));
}

// Cut short while its earlier part is still to be read: what is left is kept, its last line
// ended so that the text after it stays a line of its own.
TEST(LogStore, AHeadCutShortKeepsWhatCouldBeRead) {
    nimbrel::testing::TempDir dir;
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes += "line " + std::to_string(1000 + i) + "\n";
    nimbrel::testing::write_bytes(dir / "x.log", bytes);
    std::optional<LogFileStart> start = open_log_file(dir / "x.log", 30);
    ASSERT_TRUE(start);
    fs::resize_file(dir / "x.log", 104);  // ten lines and half of the next
    const std::atomic<bool> stop{false};
    const auto head = pack_log_head(*start->file, start->head_bytes, 16, stop);
    ASSERT_TRUE(head);
    LogPacker packer;
    std::string text;
    for (const LogBlock& b : *head) text += packer.unpack(b);
    EXPECT_EQ(text, bytes.substr(0, 104) + "\n");
}

TEST(LogStore, AReadGateHoldsTheReaderUntilOpenedOrStopped) {
    ReadGate gate;
    std::atomic<bool> stop{false};
    std::atomic<bool> passed{false};
    std::thread reader([&] {
        gate.wait(stop);
        passed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(passed);
    gate.open();
    reader.join();
    EXPECT_TRUE(passed);
    gate.wait(stop);  // open: no wait

    ReadGate closed;
    std::thread stopped_reader([&] { closed.wait(stop); });
    stop = true;
    stopped_reader.join();
}

}  // namespace
