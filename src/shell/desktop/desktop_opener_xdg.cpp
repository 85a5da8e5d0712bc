// SPDX-License-Identifier: GPL-3.0-or-later
// Linux and the other free desktops: the freedesktop.org opener.
#include "shell/desktop/desktop_opener.h"

namespace nimbrel {

QString open_on_desktop(const QString& target) {
    return start_detached("xdg-open", {target});
}

}  // namespace nimbrel
