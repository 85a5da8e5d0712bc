// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the system's own open action, what a double-click on the folder does.
#include <QDesktopServices>
#include <QUrl>

#include "folder_opener.h"

namespace nimbrel {

QString open_in_file_browser(const QString& path) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return {};
    return QString("Windows could not open %1").arg(path);
}

}  // namespace nimbrel
