#include "log_sink.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <fstream>

#include "foundation/values.h"

namespace nimbrel {

LogSink::LogSink(std::filesystem::path file) : file_(std::move(file)) {}

void LogSink::attach(QObject* receiver, Deliver deliver) {
    std::lock_guard lock(mutex_);
    receiver_ = receiver;
    deliver_ = std::move(deliver);
}

void LogSink::detach() {
    std::lock_guard lock(mutex_);
    receiver_ = nullptr;
    deliver_ = nullptr;
    pending_.clear();
}

std::string LogSink::make_line(const std::string& message) {
    return "[" + fmt_ts(utc_now()) + "] " + message + "\n";
}

void LogSink::append_to_file(const std::string& line) const {
    // Opened and closed per line; text mode gives the platform's line end. One write keeps
    // lines of different threads apart.
    std::ofstream out(file_, std::ios::app);
    if (!out) return;
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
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
        std::string line = make_line(message);
        std::unique_lock lock(mutex_);
        append_to_file(line);
        if (receiver_ == nullptr) return;
        pending_.push_back({line, message});
        if (QThread::currentThread() == receiver_->thread()) {
            // Lines of workers still on their way go first, so the view keeps the file's order.
            deliver_pending(lock);
        } else if (!delivery_posted_) {
            // Posted under the lock, so the receiver cannot be destroyed before it is queued.
            delivery_posted_ = true;
            QMetaObject::invokeMethod(
                receiver_,
                [self = shared_from_this()] {
                    std::unique_lock relock(self->mutex_);
                    self->deliver_pending(relock);
                },
                Qt::QueuedConnection);
        }
    } catch (...) {
        // Logging never fails its caller; a line that cannot be written is dropped.
    }
}

}  // namespace nimbrel
