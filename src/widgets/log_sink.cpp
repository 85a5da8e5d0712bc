// SPDX-License-Identifier: GPL-3.0-or-later
#include "log_sink.h"

#include <QObject>
#include <QThread>

#include "foundation/files/file_io.h"
#include "foundation/log/log_text.h"
#include "foundation/platform/platform.h"
#include "foundation/text/values.h"
#include "ui_wake.h"

namespace nimbrel {

LogSink::LogSink(std::filesystem::path file) : file_(std::move(file)) {}

void LogSink::attach(QObject* receiver, Deliver deliver) {
    std::lock_guard lock(mutex_);
    delete wake_;
    receiver_ = receiver;
    deliver_ = std::move(deliver);
    delivery_posted_ = false;
    wake_ = new UiWake(receiver, [weak = weak_from_this()] {
        if (const std::shared_ptr<LogSink> self = weak.lock()) {
            std::unique_lock relock(self->mutex_);
            self->deliver_pending(relock);
        }
    });
}

void LogSink::detach() {
    std::lock_guard lock(mutex_);
    // Deleted under the lock, so no thread is waking it meanwhile; calls still queued go with it.
    delete wake_;
    wake_ = nullptr;
    receiver_ = nullptr;
    deliver_ = nullptr;
    pending_.clear();
    delivery_posted_ = false;
}

std::string LogSink::make_line(const std::string& message) {
    return std::string("[").append(fmt_ts(utc_now())) + "] " + message + "\n";
}

void LogSink::append_to_file(const std::string& line) const {
    // Opened and closed per line, private to the user when new, in the platform's line ends.
    // One write keeps lines of different threads apart.
    platform::append_private(file_, to_platform_line_ends(line));
}

void LogSink::deliver_pending(std::unique_lock<std::mutex>& lock) {
    std::deque<Pending> batch;
    batch.swap(pending_);
    delivery_posted_ = false;
    Deliver deliver = deliver_;
    lock.unlock();
    if (!deliver) return;
    for (const Pending& p : batch) deliver(p.line, p.message);
}

void LogSink::log(const std::string& message) noexcept {
    try {
        // Text from outside (a service's value, a place's name) stays on its one line.
        std::string shown = one_line_message(message);
        std::string line = make_line(shown);
        std::unique_lock lock(mutex_);
        append_to_file(line);
        if (receiver_ == nullptr) return;
        pending_.push_back({std::move(line), std::move(shown)});
        if (QThread::currentThread() == receiver_->thread()) {
            // Lines of workers still on their way go first, so the view keeps the file's order.
            deliver_pending(lock);
        } else if (!delivery_posted_) {
            // Woken under the lock, so detach() cannot delete the wake meanwhile.
            delivery_posted_ = true;
            wake_->wake();
        }
    } catch (...) {
        // Logging never fails its caller; a line that cannot be written is dropped.
    }
}

}  // namespace nimbrel
