// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/log_store.h"

#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "foundation/log/log_text.h"

namespace nimbrel {

namespace {

// The fastest standard level: log text still shrinks about tenfold, and a block packs in well
// under a millisecond.
constexpr int PACK_LEVEL = 1;

// A line longer than this many blocks is cut, so that no block grows without bound.
constexpr std::size_t LONGEST_LINE_IN_BLOCKS = 4;

constexpr std::size_t READ_PIECE = std::size_t{1} << 20;

}  // namespace

struct LogPacker::Contexts {
    ZSTD_CCtx* compress = ZSTD_createCCtx();
    ZSTD_DCtx* decompress = ZSTD_createDCtx();
    ~Contexts() {
        ZSTD_freeCCtx(compress);
        ZSTD_freeDCtx(decompress);
    }
};

LogPacker::LogPacker() : contexts_(std::make_unique<Contexts>()) {}

LogPacker::~LogPacker() = default;

LogBlock LogPacker::pack(std::string_view text) {
    LogBlock block;
    block.bytes = text.size();
    block.lines = count_lines(text);
    if (text.empty()) return block;
    block.packed.resize(ZSTD_compressBound(text.size()));
    const std::size_t size =
        ZSTD_compressCCtx(contexts_->compress, block.packed.data(), block.packed.size(),
                          text.data(), text.size(), PACK_LEVEL);
    // The bound always suffices; an error would mean no memory for the context.
    block.packed.resize(ZSTD_isError(size) ? 0 : size);
    block.packed.shrink_to_fit();
    return block;
}

std::string LogPacker::unpack(const LogBlock& block) {
    if (block.packed.empty()) return {};
    std::string text(block.bytes, '\0');
    const std::size_t size = ZSTD_decompressDCtx(contexts_->decompress, text.data(), text.size(),
                                                 block.packed.data(), block.packed.size());
    if (ZSTD_isError(size) || size != block.bytes) return {};
    return text;
}

std::size_t next_block_length(std::string_view text, std::size_t block_bytes, bool final) {
    block_bytes = std::max<std::size_t>(block_bytes, 1);
    if (text.size() <= block_bytes) return final ? text.size() : 0;
    const std::size_t last_within = text.rfind('\n', block_bytes - 1);
    if (last_within != std::string_view::npos) return last_within + 1;
    const std::size_t longest = block_bytes * LONGEST_LINE_IN_BLOCKS;
    const std::size_t first_after = text.find('\n', block_bytes);
    if (first_after != std::string_view::npos && first_after < longest) return first_after + 1;
    if (!final && text.size() < longest) return 0;
    // Cut before the character that the block's end would split.
    std::size_t cut = block_bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut > 0 ? cut : block_bytes;
}

void LogBlockStore::insert(std::size_t at, std::vector<LogBlock> blocks) {
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(at),
                   std::make_move_iterator(blocks.begin()), std::make_move_iterator(blocks.end()));
}

std::size_t LogBlockStore::total_lines() const {
    return lines_before(blocks_.size());
}

std::size_t LogBlockStore::total_bytes() const {
    std::size_t bytes = 0;
    for (const LogBlock& block : blocks_) bytes += block.bytes;
    return bytes;
}

std::size_t LogBlockStore::packed_bytes() const {
    std::size_t bytes = 0;
    for (const LogBlock& block : blocks_) bytes += block.packed.size();
    return bytes;
}

std::size_t LogBlockStore::lines_before(std::size_t block) const {
    std::size_t lines = 0;
    for (std::size_t k = 0; k < block && k < blocks_.size(); ++k) lines += blocks_[k].lines;
    return lines;
}

std::size_t LogBlockStore::block_of_line(std::size_t line) const {
    if (blocks_.empty() || line == 0) return 0;
    // The line starts just after the log's `line`-th line feed. Every block but the last ends
    // in a line feed, or holds none (a piece of a line longer than a block): the block after
    // the one whose last line feed that is holds the line's start.
    std::size_t feeds = 0;
    for (std::size_t k = 0; k < blocks_.size(); ++k) {
        feeds += blocks_[k].lines;
        if (feeds > line) return k;
        if (feeds == line) return std::min(k + 1, blocks_.size() - 1);
    }
    return blocks_.size() - 1;
}

void ReadGate::open() {
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
    }
    opened_.notify_all();
}

void ReadGate::wait(const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    // The stop flag has no way to wake a waiter: it is looked at every few milliseconds.
    while (!open_ && !stop.load()) opened_.wait_for(lock, std::chrono::milliseconds(5));
}

std::optional<LogFileStart> open_log_file(const std::filesystem::path& path,
                                          std::size_t tail_bytes) {
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file || !file->seekg(0, std::ios::end)) return std::nullopt;
    const std::streamoff size = file->tellg();
    if (size < 0) return std::nullopt;
    const auto end = static_cast<std::uint64_t>(size);
    const std::uint64_t region_start = end - std::min<std::uint64_t>(end, tail_bytes);
    std::string region(static_cast<std::size_t>(end - region_start), '\0');
    if (!file->seekg(static_cast<std::streamoff>(region_start)) ||
        !file->read(region.data(), static_cast<std::streamsize>(region.size())))
        return std::nullopt;

    LogFileStart start;
    const std::size_t split = region_start == 0 ? 0 : log_split_point(region);
    start.head_bytes = region_start + split;
    start.tail = normalize_log_text(std::string_view(region).substr(split));
    start.file = std::move(file);
    return start;
}

std::optional<std::vector<LogBlock>> pack_log_head(std::istream& file, std::uint64_t head_bytes,
                                                   std::size_t block_bytes,
                                                   const std::atomic<bool>& stop) {
    file.clear();
    if (!file.seekg(0)) return std::nullopt;
    LogPacker packer;
    LogTextNormalizer normalizer;
    std::vector<LogBlock> blocks;
    std::string piece(READ_PIECE, '\0');
    std::string text;  // clean text not yet packed
    const auto pack_ready = [&](bool final) {
        std::size_t used = 0;
        while (used < text.size()) {
            const std::string_view rest = std::string_view(text).substr(used);
            const std::size_t length = next_block_length(rest, block_bytes, final);
            if (length == 0) break;
            blocks.push_back(packer.pack(rest.substr(0, length)));
            used += length;
        }
        text.erase(0, used);
    };
    for (std::uint64_t read = 0; read < head_bytes;) {
        if (stop.load(std::memory_order_relaxed)) return std::nullopt;
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(READ_PIECE, head_bytes - read));
        file.read(piece.data(), static_cast<std::streamsize>(wanted));
        const auto got = static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0));
        normalizer.append(std::string_view(piece).substr(0, got), text);
        read += got;
        if (got < wanted) {
            // The file was cut short meanwhile: what was read stays, its last line ended so
            // that it does not run into the text that follows.
            if (file.bad()) return std::nullopt;
            normalizer.finish(text);
            if (!text.empty() && text.back() != '\n') text.push_back('\n');
            break;
        }
        pack_ready(false);
    }
    normalizer.finish(text);
    pack_ready(true);
    return blocks;
}

}  // namespace nimbrel
