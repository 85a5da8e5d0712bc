// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class QObject;

namespace nimbrel {

class UiWake;

// Writes log lines to the log file from any thread and hands each line to the window on the
// UI thread, in the order of the file. Fetch workers share it through a shared_ptr, so it
// outlives the window; once the window is gone, lines still reach the file.
class LogSink : public std::enable_shared_from_this<LogSink> {
  public:
    // Receives the whole line (with its line end) and the bare message, on the UI thread.
    using Deliver = std::function<void(const std::string& line, const std::string& message)>;

    explicit LogSink(std::filesystem::path file);

    // UI thread only. `receiver` must stay alive until detach().
    void attach(QObject* receiver, Deliver deliver);
    void detach();

    // Safe from any thread; never throws.
    void log(const std::string& message) noexcept;

    // "[{timestamp}] {message}" and a line feed, stamped now.
    static std::string make_line(const std::string& message);

  private:
    struct Pending {
        std::string line;
        std::string message;
    };

    void append_to_file(const std::string& line) const;
    // UI thread: hands over every line waiting, oldest first.
    void deliver_pending(std::unique_lock<std::mutex>& lock);

    const std::filesystem::path file_;
    std::mutex mutex_;
    QObject* receiver_ = nullptr;
    UiWake* wake_ = nullptr;  // a child of receiver_
    Deliver deliver_;
    // Lines appended to the file but not yet handed to the window, in file order.
    std::deque<Pending> pending_;
    bool delivery_posted_ = false;
};

}  // namespace nimbrel
