// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/log_window.h"

#include <gtest/gtest.h>

using namespace nimbrel;
using Step = LogWindow::Step;

namespace {

constexpr std::size_t BLOCK = 100;
constexpr std::size_t HOLDS = LogWindow::VIEW_HOLDS_BLOCKS * BLOCK;

// A window holding the store's blocks `first` up to `end`.
LogWindow holding(std::size_t first, std::size_t end) {
    LogWindow window(BLOCK);
    window.show_only(first);
    while (window.end() < end) window.added_below();
    return window;
}

}  // namespace

TEST(LogWindow, FollowsTheBlocksComingAndGoing) {
    LogWindow window(BLOCK);
    EXPECT_EQ(window.first(), 0u);
    EXPECT_EQ(window.size(), 1u);
    window.show_only(7);
    window.added_above();
    window.added_below();
    EXPECT_EQ(window.first(), 6u);
    EXPECT_EQ(window.end(), 9u);
    EXPECT_TRUE(window.holds(8));
    EXPECT_FALSE(window.holds(9));
    window.dropped_above();
    window.dropped_below();
    EXPECT_EQ(window.first(), 7u);
    EXPECT_EQ(window.size(), 1u);
    // The file's earlier part joins the store before all: the same block has a higher number.
    window.blocks_put_before(40);
    EXPECT_EQ(window.first(), 47u);
    EXPECT_TRUE(window.holds(47));
}

// An edit belongs to its block, wherever the block moves in the view; a block packed anew, or
// shown alone again, holds none.
TEST(LogWindow, EditsStayWithTheirBlock) {
    LogWindow window = holding(10, 13);
    window.mark_edited(1);  // block 11
    EXPECT_TRUE(window.changed_in_view(11));
    window.added_above();  // block 9 before all: block 11 is the view's third now
    EXPECT_TRUE(window.edited(2));
    EXPECT_FALSE(window.edited(1));
    window.dropped_above();
    window.dropped_above();  // 9 and 10 gone
    EXPECT_TRUE(window.edited(0));
    EXPECT_TRUE(window.changed_in_view(11));
    EXPECT_FALSE(window.changed_in_view(12));
    EXPECT_FALSE(window.changed_in_view(30));  // not in the view at all
    window.packed_anew(0);
    EXPECT_FALSE(window.changed_in_view(11));
    window.mark_edited(1);
    window.show_only(11);
    EXPECT_FALSE(window.edited(0));
}

TEST(LogWindow, TheBlockTheScreenReachesComesInBelowFirst) {
    struct Case {
        const char* what;
        std::size_t first, end, blocks, top, bottom;
        Step step;
    };
    const Case cases[] = {
        {"screen on the last block held, more below", 4, 6, 10, 0, 1, Step::AddBelow},
        {"screen on the first block held, more above", 4, 6, 10, 0, 0, Step::AddAbove},
        {"a view holding less than a screen fills below first", 4, 5, 10, 0, 0, Step::AddBelow},
        {"the log's last block held", 4, 10, 10, 2, 5, Step::None},
        {"the log's first block held", 0, 3, 10, 0, 1, Step::None},
        {"screen in the middle", 4, 8, 10, 1, 2, Step::None},
        {"the whole log held", 0, 1, 1, 0, 0, Step::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holding(c.first, c.end).next_to_add(c.blocks, c.top, c.bottom), c.step) << c.what;
}

TEST(LogWindow, BlocksFarFromTheScreenGoOnlyWhenTheViewHoldsTooMuch) {
    struct Case {
        const char* what;
        std::size_t size, top, bottom, chars;
        Step step;
    };
    const Case cases[] = {
        {"not full: all stay", 20, 0, 0, HOLDS, Step::None},
        {"full, three below the screen", 10, 3, 3, HOLDS + 1, Step::DropBelow},
        {"full, two below: kept; three above", 10, 3, 7, HOLDS + 1, Step::DropAbove},
        {"full, two on each side: kept", 6, 2, 3, HOLDS + 1, Step::None},
        {"below goes before above", 10, 5, 5, HOLDS + 1, Step::DropBelow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holding(0, c.size).next_to_drop(c.top, c.bottom, c.chars), c.step) << c.what;
    EXPECT_TRUE(LogWindow(BLOCK).holds_whole(HOLDS));
    EXPECT_FALSE(LogWindow(BLOCK).holds_whole(HOLDS + 1));
}
