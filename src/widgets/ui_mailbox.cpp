// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_mailbox.h"

#include "ui_wake.h"

namespace nimbrel {

UiMailbox::UiMailbox(QObject* context) : wake_(new UiWake(context, [this] { run_waiting(); })) {}

UiMailbox::~UiMailbox() {
    delete wake_;
}

void UiMailbox::post(std::function<void()> step) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = waiting_.empty();
        waiting_.push_back(std::move(step));
    }
    // One wake for a batch: the functions posted before it runs go with it.
    if (first) wake_->wake();
}

void UiMailbox::run_waiting() {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard lock(mutex_);
        steps.swap(waiting_);
    }
    for (auto& step : steps) step();
}

}  // namespace nimbrel
