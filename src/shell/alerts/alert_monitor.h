// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <string>

#include "foundation/alerts/alerts_now.h"
#include "shell/places/place_reports.h"

namespace nimbrel {

// The one place where the alert rules are weighed: every rule (the feed's magnitude, the wind,
// the nearby quake, the shaking at a place, the wind ahead, the air and the official warnings) at
// every place, whenever one of their inputs changes, published as one value (AlertsNow). The
// Overview's ALERTS line and preview, the Places card, the tray and the notifications each follow
// it; a new consumer of alerts is one connection to `weighed`, a new rule one in the
// foundation's weigh_alerts.
//
// A new place watched is weighed at the next answer of any kind: until then what was weighed
// stands, and what it says of nearby quakes and shaking is of the place before (weighed_at).
class AlertMonitor : public QObject {
    Q_OBJECT

  public:
    // Weighs what the reports are made of.
    explicit AlertMonitor(const PlaceReports& reports, QObject* parent = nullptr);

    // Weighs every rule against the inputs as they now are and publishes the outcome;
    // `line_inputs` when an input of the ALERTS line changed (a result, a reading of the watched
    // place, the rules applied), which the preview tells of.
    void weigh(bool line_inputs);
    // The ALERTS line's rules weighed anew, as after a result or a reading.
    void _update_overview_alerts() { weigh(true); }

    const AlertsNow& alerts() const { return alerts_; }
    // The alerts that hold as the ALERTS line joins them; empty when none holds.
    const std::string& text() const { return alerts_.text; }

  signals:
    void weighed(const nimbrel::AlertsNow& alerts);

  private:
    const PlaceReports& reports_;
    const QuakeWatch& quakes_;
    const SettingsModel& settings_;
    AlertsNow alerts_;
};

}  // namespace nimbrel
