// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <optional>

#include "foundation/records.h"

#include "shell/app/tabs.h"

namespace nimbrel {

class AppCore;
struct AlertsNow;
enum class AlertKind;

// Connects the alerts to the Overview and the user's "Show" on a notification: the ALERTS line
// and the shaking alert's line as the monitor last weighed them, the preview's ALERT line for
// each weighing of the ALERTS line's inputs while one holds, and the tab (and event) a
// notification told of.
class AlertsLink : public QObject {
    Q_OBJECT

  public:
    AlertsLink(AppCore& core, const Tabs& tabs);

    // The ALERTS line and the shaking line as weighed, and the preview's line.
    void show_alerts(const AlertsNow& alerts);
    // The user chose "Show" on a notification (the window is brought forward already): the tab
    // of what it told of, with the event selected where it is still shown.
    void _on_notification_activated(AlertKind kind);

  private:
    void show_shaking_alert();
    // The ALERTS line: as weighed once this run heard either feed; before that, after a failed
    // fetch, that the alerts are unknown (and what the archive last knew).
    void show_line(const AlertsNow& alerts);

    AppCore& core_;
    Tabs tabs_;
    // When a fetch first failed while this run knew nothing.
    std::optional<TimePoint> unknown_since_;
};

}  // namespace nimbrel
