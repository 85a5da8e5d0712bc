// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "foundation/json/json.h"
#include "official_warning.h"

namespace nimbrel {

// Which official warnings were told to the desktop, kept across runs so that each is told once.
// An update of a warning told (its references name it) is news only when the severity rose or
// the event changed; a warning below the level asked for is not told, and so one that rises to
// it later is.
class WarningNotices {
  public:
    // How many warnings are remembered; the oldest are forgotten first. Far more than are ever
    // in force at one place.
    static constexpr std::size_t TOLD_LIMIT = 200;

    // The warnings of `in_force` that are news at or above `from`, in the order given; every
    // warning seen at or above that level counts as told from here on.
    std::vector<const OfficialWarning*> news(const std::vector<OfficialWarning>& in_force,
                                             Severity from);

    JsonArray to_json() const;
    // What `saved` says was told; anything damaged there counts as never told.
    static WarningNotices from_json(const Json* saved);

  private:
    struct Told {
        std::string id;
        Severity severity;
        std::string event;
    };
    const Told* find(const std::string& id) const;

    std::vector<Told> told_;
};

}  // namespace nimbrel
