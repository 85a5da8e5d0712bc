// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "foundation/records.h"

namespace nimbrel {

// What an event is known by across results, runs and the archive: the agency's identity, else
// its page, else where and when it happened (to the millisecond).
std::string event_identity(const QuakeEvent& e);

}  // namespace nimbrel
