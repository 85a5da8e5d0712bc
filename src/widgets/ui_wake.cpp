// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui_wake.h"

namespace nimbrel {

UiWake::UiWake(QObject* context, std::function<void()> run) : QObject(context) {
    // Received by this object, not the context: a call still waiting when it goes is dropped.
    connect(this, &UiWake::woken, this, std::move(run), Qt::QueuedConnection);
}

void UiWake::wake() {
    emit woken();
}

}  // namespace nimbrel
