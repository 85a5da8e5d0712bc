// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "foundation/alerts/alert_rules.h"

namespace nimbrel {

// One alert told to the desktop.
struct DesktopNotification {
    AlertKind kind;
    QString summary;
    QString body;
    bool critical = false;
    // Asks the desktop for its sound (a warning for a critical one); without it, for quiet.
    bool sound = false;
    // The notification it replaces: the newest one shown on the same thread; empty: it stands
    // alone.
    QString thread{};
};

// Shows alerts outside the window. A newer notification on a thread replaces the older one on
// it. Sending never blocks, and a desktop that cannot show it changes nothing: no box, no log
// line, and the next alert simply tries again.
class Notifier : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;
    virtual void notify(const DesktopNotification& notification) = 0;
    // A notice that is no alert: it replaces nothing, offers no action and plays no sound.
    virtual void tell(const QString& summary, const QString& body) {
        Q_UNUSED(summary);
        Q_UNUSED(body);
    }

  signals:
    // The user chose a notification's default action ("Show").
    void activated(nimbrel::AlertKind kind);
};

// The desktop's own notifications: the freedesktop service on the session bus on Linux; none on
// other systems yet (one source file per system).
Notifier* make_desktop_notifier(QObject* parent);

// A notifier that shows nothing.
Notifier* make_silent_notifier(QObject* parent);

}  // namespace nimbrel
