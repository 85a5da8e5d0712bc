// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "foundation/records.h"

namespace nimbrel {

// Milliseconds between ticks of the operations clock.
inline constexpr int CLOCK_TICK_MS = 250;

// The operations clock: the time in UTC and the uptime since it was made, told every tick.
class OperationsClock : public QObject {
    Q_OBJECT

  public:
    explicit OperationsClock(std::function<TimePoint()> clock, QObject* parent = nullptr);

    void start();
    void stop();
    // "UTC: {time}" and "Uptime: HH:MM:SS" at `now`; a clock set back to before the start shows
    // no time rather than a negative one.
    std::pair<QString, QString> lines(TimePoint now) const;

  signals:
    void ticked(const QString& utc, const QString& uptime);

  private:
    void _tick_clock();

    std::function<TimePoint()> clock_;
    TimePoint boot_;
    bool stopped_ = false;
};

}  // namespace nimbrel
