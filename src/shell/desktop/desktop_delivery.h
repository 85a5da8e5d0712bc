// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "shell/alerts/alert_delivery.h"

namespace nimbrel {

class Notifier;
class SettingsModel;

// The desktop's notifications as a channel of delivery: each notice, while the user keeps them
// on, with the sound they chose; "Show" on one is told as `activated`.
class DesktopDelivery : public QObject, public AlertDelivery {
    Q_OBJECT

  public:
    // Takes over the notifier.
    DesktopDelivery(Notifier* notifier, const SettingsModel& settings, QObject* parent = nullptr);

    Notifier& notifier() const { return *notifier_; }

    bool deliver(const Notice& notice) override;
    void tell(const std::string& summary, const std::string& body) override;

  signals:
    void activated(nimbrel::AlertKind kind);

  private:
    Notifier* notifier_;
    const SettingsModel& settings_;
};

}  // namespace nimbrel
