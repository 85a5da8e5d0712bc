// SPDX-License-Identifier: GPL-3.0-or-later
#include "warning_notices.h"

#include <algorithm>

namespace nimbrel {

// Picks out the warnings that deserve a notification and remembers them so that they are not
// announced again. news both reads and extends the told list, which runs from oldest to newest;
// to_json and from_json keep that order, so trimming at the front still drops the oldest after a
// reload. The lookup here returns a pointer into the list, which holds only until the list next
// changes.
const WarningNotices::Told* WarningNotices::find(const std::string& id) const {
    const auto it = std::ranges::find(told_, id, &Told::id);
    return it == told_.end() ? nullptr : &*it;
}

std::vector<const OfficialWarning*> WarningNotices::news(
    const std::vector<OfficialWarning>& in_force, Severity from) {
    // The results point into `in_force`, so the caller must keep that vector alive and unchanged
    // while using them.
    std::vector<const OfficialWarning*> out;
    for (const OfficialWarning& w : in_force) {
        // Entries are recorded as the loop goes, so an id that appears twice in one call is
        // skipped the second time.
        if (w.severity < from || find(w.id) != nullptr) continue;
        const Told* earlier = nullptr;
        // The first reference found in the list decides the comparison; later ones are not looked
        // up.
        for (const std::string& ref : w.references)
            if ((earlier = find(ref)) != nullptr) break;
        if (earlier == nullptr || w.severity > earlier->severity || w.event != earlier->event)
            out.push_back(&w);
        // Recorded even when it is not news, so a later update can be compared with this one. This
        // must follow the last use of `earlier`, since growing the vector may move its elements.
        told_.push_back({w.id, w.severity, w.event});
    }
    // With 203 entries the first 3 go.
    if (told_.size() > TOLD_LIMIT)
        told_.erase(told_.begin(),
                    told_.begin() + static_cast<std::ptrdiff_t>(told_.size() - TOLD_LIMIT));
    return out;
}

JsonArray WarningNotices::to_json() const {
    JsonArray out;
    for (const Told& t : told_) {
        JsonObject entry;
        entry.set("id", Json(t.id));
        entry.set("severity", Json(severity_text(t.severity)));
        entry.set("event", Json(t.event));
        out.emplace_back(std::move(entry));
    }
    return out;
}

WarningNotices WarningNotices::from_json(const Json* saved) {
    WarningNotices notices;
    if (saved == nullptr || !saved->is_array()) return notices;
    for (const Json& entry : saved->as_array()) {
        const Json* id = entry.find("id");
        const Json* severity = entry.find("severity");
        const Json* event = entry.find("event");
        if (id == nullptr || severity == nullptr || event == nullptr || !id->is_string() ||
            !severity->is_string() || !event->is_string())
            continue;
        const std::optional<Severity> level = severity_from_text(severity->as_string());
        // news trims the list, so what to_json writes stays within the limit; the size test
        // matters for longer input from elsewhere.
        if (!level || notices.told_.size() >= TOLD_LIMIT) continue;
        notices.told_.push_back({id->as_string(), *level, event->as_string()});
    }
    return notices;
}

}  // namespace nimbrel
