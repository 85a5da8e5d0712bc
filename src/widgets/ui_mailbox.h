// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <mutex>
#include <vector>

namespace nimbrel {

class UiWake;

// Runs functions handed over from any thread on the thread of `context`, in the order they
// were handed over. They wait under a lock of ours rather than inside Qt's event queue, whose
// lock a thread checker cannot see: each function's captures are read after that lock, on the
// context's thread.
class UiMailbox {
  public:
    explicit UiMailbox(QObject* context);
    // Functions still waiting are dropped; no thread may post any more.
    ~UiMailbox();
    UiMailbox(const UiMailbox&) = delete;
    UiMailbox& operator=(const UiMailbox&) = delete;

    // Safe from any thread while this object lives.
    void post(std::function<void()> step);

  private:
    void run_waiting();

    std::mutex mutex_;
    std::vector<std::function<void()>> waiting_;
    UiWake* wake_;  // a child of the context
};

}  // namespace nimbrel
