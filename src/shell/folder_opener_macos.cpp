// SPDX-License-Identifier: GPL-3.0-or-later
// macOS: the Finder through "open".
#include "folder_opener.h"

namespace nimbrel {

QString open_in_file_browser(const QString& path) {
    return start_detached("open", {path});
}

}  // namespace nimbrel
