// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbrel {

// Bytes of clean log text per block: a few hundred lines, quick to unpack and to show (putting
// one into the text view costs about a millisecond per 20 KiB).
inline constexpr std::size_t LOG_BLOCK_BYTES = std::size_t{32} * 1024;

// One stretch of the log's clean text (valid UTF-8, line feeds only), compressed.
struct LogBlock {
    std::string packed;  // a zstd frame; empty for an empty text
    std::size_t bytes = 0;
    std::size_t lines = 0;  // line feeds in the text
};

// Packs and unpacks blocks. Holds compression contexts that are reused from call to call, so
// each thread needs its own.
class LogPacker {
  public:
    LogPacker();
    ~LogPacker();
    LogPacker(const LogPacker&) = delete;
    LogPacker& operator=(const LogPacker&) = delete;

    LogBlock pack(std::string_view text);
    // The block's text; empty if its frame is damaged, which only a fault of ours could cause.
    std::string unpack(const LogBlock& block);

  private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
};

// How much of `text` the next block takes: up to its last line feed within `block_bytes`, or
// its first one further on; a line far longer than a block is cut between characters. 0 when
// more text is needed to tell, unless `final`.
std::size_t next_block_length(std::string_view text, std::size_t block_bytes, bool final);

// The blocks of the whole log in order, with their line counts summed for scrolling.
class LogBlockStore {
  public:
    std::size_t size() const { return blocks_.size(); }
    bool empty() const { return blocks_.empty(); }
    LogBlock& operator[](std::size_t k) { return blocks_[k]; }
    const LogBlock& operator[](std::size_t k) const { return blocks_[k]; }

    void insert(std::size_t at, std::vector<LogBlock> blocks);
    void clear() { blocks_.clear(); }

    std::size_t total_lines() const;
    std::size_t total_bytes() const;
    std::size_t packed_bytes() const;
    std::size_t lines_before(std::size_t block) const;
    // The block where line `line` (counted from 0) starts; the last block for a line past the
    // end.
    std::size_t block_of_line(std::size_t line) const;

  private:
    std::vector<LogBlock> blocks_;
};

// Holds a reader back until it is opened. The Logs tab's reader of the file's earlier part
// passes one when it is given one: tests hold it to act while that reading is under way.
class ReadGate {
  public:
    void open();
    // Returns once the gate is open or `stop` is set.
    void wait(const std::atomic<bool>& stop);

  private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A log file opened at start-up: the clean text of its last stretch, read at once, and the
// file kept open to read what comes before it later. Reading through the open file keeps the
// text as it was at start even when the file is deleted or replaced meanwhile.
struct LogFileStart {
    std::string tail;
    std::uint64_t head_bytes = 0;  // the file's bytes before the tail
    std::unique_ptr<std::istream> file;
};

// Opens the log file and reads about `tail_bytes` of its end; nullopt when it cannot be read.
std::optional<LogFileStart> open_log_file(const std::filesystem::path& path,
                                          std::size_t tail_bytes);

// Reads the first `head_bytes` of `file` and packs their clean text in blocks of about
// `block_bytes`. A file cut short meanwhile gives what could be read, its last line ended.
// nullopt when reading fails or `stop` is set, which is checked between reads.
std::optional<std::vector<LogBlock>> pack_log_head(std::istream& file, std::uint64_t head_bytes,
                                                   std::size_t block_bytes,
                                                   const std::atomic<bool>& stop);

}  // namespace nimbrel
