// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace nimbrel {

// Hands a folder (a local path) to the desktop's file browser, or a web address (https://...)
// to its web browser, and returns at once: the system's own open action on Windows, "open" on
// macOS, "xdg-open" elsewhere (one source file per system). Returns the failure's
// description, empty on success.
QString open_on_desktop(const QString& target);

// Starts a program directly (no shell), not waiting for it. Returns the failure's description,
// empty on success.
QString start_detached(const QString& program, const QStringList& arguments);

}  // namespace nimbrel
