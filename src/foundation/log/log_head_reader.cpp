// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/log_head_reader.h"

#include <utility>

#include "foundation/platform/platform.h"

namespace nimbrel {

LogHeadReader::LogHeadReader(std::size_t block_bytes, std::shared_ptr<ReadGate> gate,
                             std::function<void()> done)
    : block_bytes_(block_bytes), gate_(std::move(gate)), done_(std::move(done)) {}

LogHeadReader::~LogHeadReader() {
    stop();
}

void LogHeadReader::start(std::unique_ptr<std::istream> file, std::uint64_t head_bytes) {
    thread_ = std::thread([this, file = std::move(file), head_bytes] {
        if (gate_) gate_->wait(stop_);
        read_ = pack_log_head(*file, head_bytes, block_bytes_, stop_);
        platform::release_free_memory();  // the read buffers, freed in this thread's own heap
        // The owner joins this thread before what `done` reaches goes.
        done_();
    });
}

std::optional<std::vector<LogBlock>> LogHeadReader::finish() {
    if (!thread_.joinable()) return std::nullopt;
    thread_.join();
    return std::exchange(read_, std::nullopt);
}

void LogHeadReader::stop() {
    if (!thread_.joinable()) return;
    stop_ = true;
    thread_.join();
    stop_ = false;
    read_.reset();
}

}  // namespace nimbrel
