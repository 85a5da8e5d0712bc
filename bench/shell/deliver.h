// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "feeds/result_queue.h"
#include "shell/app/app_core.h"
#include "shell/app/feed_scheduler.h"
#include "shell/app/nimbrel_app.h"

namespace nimbrel::bench {

// Hands a result to the window as a fetch worker does, and has the queue pump apply it at once:
// the road every result takes, without the pump's timer.
inline void deliver(NimbrelApp& app, ResultMessage message) {
    app.core().feeds().queue()->put(std::move(message));
    app.core().feeds().pump();
}

}  // namespace nimbrel::bench
