// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace nimbrel {

// Hands a folder to the desktop's file browser and returns at once: the system's own open
// action on Windows, "open" on macOS, "xdg-open" elsewhere (one source file per system).
// Returns the failure's description, empty on success.
QString open_in_file_browser(const QString& path);

// Starts a program directly (no shell), not waiting for it. Returns the failure's description,
// empty on success.
QString start_detached(const QString& program, const QStringList& arguments);

}  // namespace nimbrel
