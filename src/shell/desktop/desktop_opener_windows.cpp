// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the system's own open action, what a double-click on the folder does.
#include <QDesktopServices>
#include <QUrl>

#include "shell/desktop/desktop_opener.h"

namespace nimbrel {

QString open_on_desktop(const QString& target) {
    const QUrl url = target.startsWith("https://") ? QUrl(target, QUrl::StrictMode)
                                                   : QUrl::fromLocalFile(target);
    if (QDesktopServices::openUrl(url)) return {};
    return QString("Windows could not open %1").arg(target);
}

}  // namespace nimbrel
