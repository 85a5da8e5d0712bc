// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "shell/app/app_environment.h"
#include "shell/desktop/notifier.h"

namespace nimbrel::testing {

using ToldList = std::vector<DesktopNotification>;

// A notifier that keeps what it is asked to show, in a list the test holds.
class RecordingNotifier : public Notifier {
  public:
    RecordingNotifier(std::shared_ptr<ToldList> told, QObject* parent)
        : Notifier(parent), told_(std::move(told)) {}
    void notify(const DesktopNotification& n) override { told_->push_back(n); }

  private:
    std::shared_ptr<ToldList> told_;
};

// Every window started from `env` tells `told` instead of the desktop.
inline void record_notifications(AppEnvironment& env, std::shared_ptr<ToldList> told) {
    env.make_notifier = [told = std::move(told)](QObject* parent) -> Notifier* {
        return new RecordingNotifier(told, parent);
    };
}

inline int count_of(const ToldList& told, AlertKind kind) {
    return static_cast<int>(std::ranges::count_if(
        told, [kind](const DesktopNotification& n) { return n.kind == kind; }));
}

}  // namespace nimbrel::testing
