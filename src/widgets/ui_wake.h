// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

namespace nimbrel {

// Runs a function on the thread of `context` each time any thread calls wake(). A queued
// signal carries no data of ours from the waking thread, so every value the function reads
// was written on its own thread or handed over under a lock that a thread checker sees;
// posting a function object would instead carry its captures through Qt's event queue.
class UiWake : public QObject {
    Q_OBJECT
  public:
    // A child of `context`: it goes with it, and pending calls go with it.
    UiWake(QObject* context, std::function<void()> run);

    // Safe from any thread while this object lives.
    void wake();

  signals:
    void woken();
};

}  // namespace nimbrel
