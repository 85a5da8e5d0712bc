// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace nimbrel {

// The program's icon (the console panel with the sun and the seismograph's trace), drawn at
// whatever size is asked, so it is sharp in a tray, a task bar and a window's corner alike.
// With `alert_mark`, a warning triangle in the alert colour sits in its lower right corner.
QIcon program_icon(bool alert_mark = false);

}  // namespace nimbrel
