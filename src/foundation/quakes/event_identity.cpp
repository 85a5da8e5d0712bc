// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/quakes/event_identity.h"

#include <chrono>

#include "foundation/text/values.h"

namespace nimbrel {

// Returns one key alone, never a mix, so a revised time or position leaves the identity of an
// event with an id unchanged.
std::string event_identity(const QuakeEvent& e) {
    if (!e.id.empty()) return e.id;
    if (!e.url.empty()) return e.url;
    // Rounds down before 1970 too: -1 µs gives -1, not 0.
    const auto millis = std::chrono::floor<std::chrono::milliseconds>(e.time_utc);
    return std::to_string(millis.time_since_epoch().count()) + " " + plain_text(e.lat) + " " +
           plain_text(e.lon);
}

}  // namespace nimbrel
