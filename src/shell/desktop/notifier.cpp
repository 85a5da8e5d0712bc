// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/desktop/notifier.h"

namespace nimbrel {

namespace {

// A notifier whose notify() discards everything and whose tell() is the base's empty one, so
// callers need no null check.
class SilentNotifier : public Notifier {
    Q_OBJECT

  public:
    using Notifier::Notifier;
    void notify(const DesktopNotification&) override {}
};

}  // namespace

Notifier* make_silent_notifier(QObject* parent) {
    return new SilentNotifier(parent);
}

}  // namespace nimbrel

#include "notifier.moc"
