// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/desktop/desktop_delivery.h"

#include "shell/desktop/notifier.h"
#include "shell/settings/settings_model.h"
#include "widgets/qt_text.h"

namespace nimbrel {

// Turns alert notices into desktop notifications: deliver() reads the settings afresh for each
// notice and converts its text for the notifier, whose activation signal is passed on unchanged.
DesktopDelivery::DesktopDelivery(Notifier* notifier, const SettingsModel& settings, QObject* parent)
    : QObject(parent), notifier_(notifier), settings_(settings) {
    notifier_->setParent(this);
    connect(notifier_, &Notifier::activated, this, &DesktopDelivery::activated);
}

bool DesktopDelivery::deliver(const Notice& notice) {
    const Settings& s = settings_.values();
    // False means nothing was handed over; true says only that the notifier was called, not that
    // anything appeared.
    if (!s.desktop_notifications) return false;
    notifier_->notify({notice.kind, qtext(notice.summary), qtext(notice.body), notice.critical,
                       s.notification_sound, qtext(notice.thread)});
    return true;
}

void DesktopDelivery::tell(const std::string& summary, const std::string& body) {
    notifier_->tell(qtext(summary), qtext(body));
}

}  // namespace nimbrel
