// SPDX-License-Identifier: GPL-3.0-or-later
// Linux and the other free desktops: the freedesktop.org opener.
#include "folder_opener.h"

namespace nimbrel {

QString open_in_file_browser(const QString& path) {
    return start_detached("xdg-open", {path});
}

}  // namespace nimbrel
