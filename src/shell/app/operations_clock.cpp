// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/operations_clock.h"

#include <QTimer>
#include <algorithm>

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "widgets/qt_text.h"

namespace nimbrel {

// Tells the time and the uptime by one-shot timers, each tick arming the next after its signal has
// gone out. The uptime's start is read through the clock member, declared before it, as the
// argument has been moved from by then.
OperationsClock::OperationsClock(std::function<TimePoint()> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), boot_(clock_()) {}

void OperationsClock::start() {
    QTimer::singleShot(CLOCK_TICK_MS, this, &OperationsClock::_tick_clock);
}

void OperationsClock::stop() {
    stopped_ = true;
}

std::pair<QString, QString> OperationsClock::lines(TimePoint now) const {
    const double elapsed_seconds = std::chrono::duration<double>(now - boot_).count();
    // Whole seconds, cut off and not rounded: 3725.9 s counts as 3725 and shows as 01:02:05.
    const auto elapsed = static_cast<std::int64_t>(std::max(0.0, elapsed_seconds));
    return {qtext("UTC: " + fmt_ts(now)),
            qtext("Uptime: " + zero_padded(elapsed / 3600, 2) + ":" +
                  zero_padded(elapsed % 3600 / 60, 2) + ":" + zero_padded(elapsed % 60, 2))};
}

void OperationsClock::_tick_clock() {
    // stop() cancels no pending timer; the tick still comes, and ends here without arming another.
    if (stopped_) return;
    const auto [utc, uptime] = lines(clock_());
    emit ticked(utc, uptime);
    QTimer::singleShot(CLOCK_TICK_MS, this, &OperationsClock::_tick_clock);
}

}  // namespace nimbrel
