// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_wake.h"

namespace nimbrel {

// Calls run from the context's event loop, never inside wake(), even on one thread.
UiWake::UiWake(QObject* context, std::function<void()> run) : QObject(context) {
    connect(this, &UiWake::woken, context, std::move(run), Qt::QueuedConnection);
}

void UiWake::wake() {
    emit woken();
}

}  // namespace nimbrel
