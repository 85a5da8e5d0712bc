// SPDX-License-Identifier: GPL-3.0-or-later
// macOS: the Finder through "open".
#include "shell/desktop/desktop_opener.h"

namespace nimbrel {

QString open_on_desktop(const QString& target) {
    return start_detached("open", {target});
}

}  // namespace nimbrel
