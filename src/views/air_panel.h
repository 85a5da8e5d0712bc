// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <optional>
#include <string>

#include "foundation/weather/air_quality.h"

class QLabel;

namespace nimbrel {

class AirStrip;

// The air and the sun at the place, inside the Weather tab's card: the US index with its
// category in its colour, the pollutants with their units, the UV index now and today's highest,
// the warning for the hours ahead, and a strip of the next 48 hours.
class AirPanel : public QFrame {
    Q_OBJECT

  public:
    explicit AirPanel(QWidget* parent = nullptr);

    // The last good reading (none yet), why the newest fetch failed (empty when it did not) and
    // the warning (empty: none), as of `now`.
    void show_air(const AirQuality* air, const std::string& failure, const std::string& warning,
                  TimePoint now);

  private:
    QLabel* status_;
    QLabel* index_;
    QLabel* pollutants_;
    QLabel* uv_;
    QLabel* warning_;
    AirStrip* strip_;
};

}  // namespace nimbrel
