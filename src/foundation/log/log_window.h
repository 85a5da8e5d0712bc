// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

namespace nimbrel {

// Which of the log's blocks a view holds: a run of the store's blocks from `first()` up to
// `end()`, which of them the user changed since they were packed, and what the view should do
// next as the screen moves. The view's text, and where each block starts in it, stay the
// widget's; the blocks are counted both in the store (0 is the log's first) and in the view
// (0 is the first the view holds).
class LogWindow {
  public:
    // Blocks kept in the view beyond the ones on screen, on each side: scrolling back and forth
    // a little then never unpacks the same block again and again.
    static constexpr std::size_t KEPT_BESIDE_SCREEN = 2;
    // Blocks' worth of text the view may hold before it lets blocks go (half a mebibyte at the
    // usual block size): a log of that size stays whole in the view, selectable and readable at
    // once. More makes every jump dearer, since the view's whole text is replaced then.
    static constexpr std::size_t VIEW_HOLDS_BLOCKS = 16;

    // What the view does next to hold the blocks around the screen, and no more.
    enum class Step { None, AddBelow, AddAbove, DropBelow, DropAbove };

    explicit LogWindow(std::size_t block_bytes);

    std::size_t first() const { return first_; }
    std::size_t end() const { return first_ + edited_.size(); }
    std::size_t size() const { return edited_.size(); }
    bool holds(std::size_t block) const { return block >= first() && block < end(); }

    // Whether a text of so many bytes may be held whole, and whether the view, holding so many
    // characters, holds more than it should.
    bool holds_whole(std::size_t bytes) const;
    bool full(std::size_t view_chars) const;

    // The view holds `block` alone, as it was packed.
    void show_only(std::size_t block);
    // The view took in the block before its first, or after its last.
    void added_above();
    void added_below();
    // The view let its first, or its last, block go.
    void dropped_above();
    void dropped_below();
    // `count` blocks went into the store before all others (the file's earlier part, read
    // later): the same blocks now have higher numbers.
    void blocks_put_before(std::size_t count);

    // The user's edits, by the block's place in the view.
    void mark_edited(std::size_t in_view) { edited_[in_view] = true; }
    bool edited(std::size_t in_view) const { return edited_[in_view]; }
    void packed_anew(std::size_t in_view) { edited_[in_view] = false; }
    // Whether the store's block `block` is in the view and changed there.
    bool changed_in_view(std::size_t block) const { return holds(block) && edited(block - first_); }

    // With the store holding `blocks`, and the screen's top and bottom lines in the view's
    // blocks `top` and `bottom`: the block the screen reaches comes in first (below before
    // above, so that a view holding less than a screen fills it before keeping its top).
    Step next_to_add(std::size_t blocks, std::size_t top, std::size_t bottom) const;
    // Then, while the view holds too much (`view_chars`), blocks beyond those kept beside the
    // screen go, those below first.
    Step next_to_drop(std::size_t top, std::size_t bottom, std::size_t view_chars) const;

  private:
    std::size_t block_bytes_;
    std::size_t first_ = 0;
    // One per block in the view: changed since it was packed.
    std::vector<bool> edited_{false};
};

}  // namespace nimbrel
