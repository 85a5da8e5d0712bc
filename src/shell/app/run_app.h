// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/app/app_environment.h"

namespace nimbrel {

// Everything main does once the data folder exists: hands over to the program already running
// on that folder, if there is one (status 0, no window); otherwise builds the window, runs the
// event loop until the window is destroyed and ends the process without waiting for fetches in
// flight. With `start_hidden`, the window starts hidden when the desktop has a tray to reach
// it from.
int run_app(int argc, char** argv, AppEnvironment env = {}, bool start_hidden = false);

}  // namespace nimbrel
