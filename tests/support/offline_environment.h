// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include "shell/app/app_environment.h"

namespace nimbrel::testing {

// The window's outside world for tests and benchmarks: the data folder given (made here), every
// feed on a closed local port (a fetch fails at once, nothing leaves the machine), no file
// browser and no desktop notifications. Callers point a feed at a local server where they need
// one.
AppEnvironment offline_environment(const std::filesystem::path& data_dir);

}  // namespace nimbrel::testing
