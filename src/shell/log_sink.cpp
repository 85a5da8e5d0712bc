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

void LogSink::log(const std::string& message) noexcept {
    try {
        std::string line = make_line(message);
        std::unique_lock lock(mutex_);
        append_to_file(line);
        if (receiver_ == nullptr) return;
        if (QThread::currentThread() == receiver_->thread()) {
            Deliver deliver = deliver_;
            lock.unlock();
            deliver(line, message);
        } else {
            // Posted under the lock, so the view receives worker lines in file order, and the
            // receiver cannot be destroyed before the event is queued.
            QMetaObject::invokeMethod(
                receiver_, [deliver = deliver_, line, message] { deliver(line, message); },
                Qt::QueuedConnection);
        }
    } catch (...) {
        // Logging never fails its caller; a line that cannot be written is dropped.
    }
}

}  // namespace nimbrel
