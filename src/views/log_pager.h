// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTextCursor>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log/log_head_reader.h"
#include "foundation/log/log_store.h"
#include "foundation/log/log_window.h"
#include "log_view_text.h"

class QPlainTextEdit;
class QScrollBar;

namespace nimbrel {

// The whole log shown through a text view that holds only the blocks near what is on screen.
// Every block is kept packed in a store; the view holds a run of them (which, and which were
// edited, is kept by a LogWindow), and loads the next one above or below as soon as the screen
// reaches the first or last it holds. Blocks far from the screen leave the view again; one the
// user has edited is packed anew first, so edits are kept. The file's last block is read at
// once; the blocks before it are read and packed on a thread of their own and join the store
// when they are ready.
class LogPager : public QObject {
    Q_OBJECT

  public:
    LogPager(QPlainTextEdit* view, std::size_t block_bytes,
             std::shared_ptr<ReadGate> read_gate = nullptr);
    ~LogPager() override;

    // Shows the file's lines; an unreadable or missing file leaves the view empty.
    void load(const std::filesystem::path& path);
    // Adds one whole line (with its line end) at the end and scrolls to it. While the view is
    // out of sight (another tab in front) the line waits, with any others, until catch_up() or
    // until a few blocks' worth wait: a line put into a text view costs the frame of the result
    // that logged it some tens of microseconds, and nobody sees it there.
    void append_line(const QString& line);
    // Puts the lines that waited into the view, at once; for the view coming into sight.
    void catch_up();
    void clear();
    // The whole text with the user's edits, as UTF-8 with line feeds. Waits for the blocks
    // still being read.
    std::string clean_text();
    // Calls `then` once the whole text is here: at once, or when the reading of the file's
    // earlier part ends, without holding up the program meanwhile (clear() and
    // complete_waiting() wait for that reading first).
    void when_whole(std::function<void()> then);
    // Waits for the reading that a when_whole() call is waiting for, and lets those calls run.
    void complete_waiting();

    // Position in the whole text, in lines: the view's top line, and jumps.
    std::size_t total_lines() const { return store_.total_lines(); }
    std::size_t top_line() const;
    bool at_end() const;
    void show_line(std::size_t line);
    void show_end();

    // Whether blocks of the file are still being read.
    bool loading() const { return reader_.running(); }
    std::size_t blocks() const { return store_.size(); }
    std::size_t packed_bytes() const { return store_.packed_bytes(); }
    std::size_t blocks_in_view() const { return window_.size(); }

    // The clean text of a stretch of the view (positions in the view's document), with the
    // log's characters that the view shows as others put back: what a copy gives.
    std::string clean_range(int from, int to) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Called whenever the view moves or the whole text changes length.
    std::function<void()> on_moved;

  private:
    struct Anchor {
        int position;  // where the paragraph at the top starts
        int line;      // the screen line of that paragraph at the top
    };
    class Busy;
    class OwnEdit;

    bool out_of_sight() const;
    // Puts whole lines at the end of the view's last block, and seals it once full.
    void put_at_end(const QString& lines);
    int end_position() const;
    int start_of(std::size_t i) const;
    int end_of(std::size_t i) const;
    std::size_t view_block_at(int position) const;
    int position_of_screen_line(int line) const;
    int top_position() const;
    int bottom_position() const;
    QString range_text(int from, int to) const;
    // Puts clean log text into the view at the cursor, as the view shows it.
    void insert_view_text(QTextCursor& at, std::string_view clean) const;
    void insert_view_text(QTextCursor& at, const LogViewText& view) const;
    QTextCursor boundary_at(int position) const;
    Anchor anchor() const;
    // Puts the anchor back at the top; false when the view cannot scroll that far.
    bool restore(Anchor anchor, int shift);
    void put_on_top(int position);

    void settle();
    // Settles once the event under way is handled.
    void settle_soon();
    bool load_before();
    void load_after();
    void drop_top();
    void drop_bottom();
    void show_only(std::size_t block);
    void write_back(std::size_t i);
    void seal_last();
    // Puts blocks read from the file before all others; the view keeps what it holds.
    void prepend(std::vector<LogBlock> blocks);
    void moved();

    // Takes in the blocks that the reader has read.
    void finish_loading();

    QPlainTextEdit* view_;
    QScrollBar* bar_;  // the view's own, which counts screen lines of what the view holds
    std::size_t block_bytes_;
    LogBlockStore store_;
    LogPacker packer_;
    LogWindow window_;
    // starts_[i]: where the view's block i + 1 starts in its text.
    std::vector<QTextCursor> starts_;
    int busy_ = 0;
    int own_edits_ = 0;
    bool settle_queued_ = false;

    void run_waiting();
    void run_waiting_soon();

    std::vector<std::function<void()>> waiting_;
    // Lines appended while the view was out of sight, clean, with their line ends.
    QString unseen_;
    LogHeadReader reader_;
};

}  // namespace nimbrel
