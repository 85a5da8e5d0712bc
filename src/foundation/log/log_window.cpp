// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/log_window.h"

#include <algorithm>

namespace nimbrel {

LogWindow::LogWindow(std::size_t block_bytes)
    : block_bytes_(std::max<std::size_t>(block_bytes, 1)) {}

bool LogWindow::holds_whole(std::size_t bytes) const {
    return bytes <= VIEW_HOLDS_BLOCKS * block_bytes_;
}

bool LogWindow::full(std::size_t view_chars) const {
    return !holds_whole(view_chars);
}

// first_ is the store index of the window's first block, and edited_ has one flag per block shown;
// the methods below must change them in step.
void LogWindow::show_only(std::size_t block) {
    first_ = block;
    edited_.assign(1, false);
}

void LogWindow::added_above() {
    // Needs a block above the window; next_to_add offers AddAbove only when first_ is above 0.
    --first_;
    edited_.insert(edited_.begin(), false);
}

void LogWindow::added_below() {
    edited_.push_back(false);
}

void LogWindow::dropped_above() {
    ++first_;
    edited_.erase(edited_.begin());
}

void LogWindow::dropped_below() {
    edited_.pop_back();
}

void LogWindow::blocks_put_before(std::size_t count) {
    // The window still shows the same blocks, only their indices have moved, so the flags stay.
    first_ += count;
}

LogWindow::Step LogWindow::next_to_add(std::size_t blocks, std::size_t top,
                                       std::size_t bottom) const {
    // top and bottom count from the window's first block, not the store's.
    if (end() < blocks && bottom + 1 == size()) return Step::AddBelow;
    if (first_ > 0 && top == 0) return Step::AddAbove;
    return Step::None;
}

LogWindow::Step LogWindow::next_to_drop(std::size_t top, std::size_t bottom,
                                        std::size_t view_chars) const {
    if (!full(view_chars)) return Step::None;
    // With 8 blocks and bottom at 3, 4 blocks lie below the screen. bottom must be less than
    // size().
    if (size() - 1 - bottom > KEPT_BESIDE_SCREEN) return Step::DropBelow;
    if (top > KEPT_BESIDE_SCREEN) return Step::DropAbove;
    return Step::None;
}

}  // namespace nimbrel
