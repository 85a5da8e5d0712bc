// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/desktop/notifier.h"

namespace nimbrel {

// No notification service is spoken to on this system yet; the window's own alerts remain.
Notifier* make_desktop_notifier(QObject* parent) {
    return make_silent_notifier(parent);
}

}  // namespace nimbrel
