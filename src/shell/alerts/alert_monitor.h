// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <string>

#include "foundation/alerts/alert_rules.h"

namespace nimbrel {

class PlaceWeather;
class QuakeWatch;
class SettingsModel;

// Weighs the alert rules whenever one of their inputs changes (an earthquake result, a weather
// reading, the rules applied) and publishes the outcome; the Overview, the preview, the tray and
// the desktop notifications each follow it. A new consumer of alerts is one connection to
// `evaluated`; a new alert kind is one rule in the foundation's alert_rules.
class AlertMonitor : public QObject {
    Q_OBJECT

  public:
    AlertMonitor(const QuakeWatch& quakes, const PlaceWeather& weather,
                 const SettingsModel& settings, QObject* parent = nullptr);

    // Weighs the rules against the inputs as they now are and publishes the outcome.
    void evaluate();
    // Writes the alerts' text anew from the state as weighed (a unit changed), telling nobody:
    // nothing was weighed, so nothing is told or logged again.
    void rewrite_text();

    const AlertState& state() const { return state_; }
    // The watched place the rules were last weighed for: until they are weighed again, what the
    // state says of the place (nearby, shaking) is of this one.
    GeoPoint weighed_at() const { return weighed_at_; }
    // The alerts that hold as the ALERTS line joins them; empty when none holds.
    const std::string& text() const { return text_; }

  signals:
    void evaluated(const nimbrel::AlertState& state, const std::string& text);

  private:
    const QuakeWatch& quakes_;
    const PlaceWeather& weather_;
    const SettingsModel& settings_;
    AlertState state_;
    GeoPoint weighed_at_{0, 0};
    std::string text_;
};

}  // namespace nimbrel
