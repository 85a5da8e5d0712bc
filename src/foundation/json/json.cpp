// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/json/json.h"

#include <cmath>
#include <unordered_map>

namespace nimbrel {

// Lookup, replacement and equality for JSON values. An object is a flat vector searched from the
// front, so a lookup takes time linear in its size, and set goes through find to avoid adding a
// second member with the same key.
const Json* JsonObject::find(std::string_view key) const {
    for (const auto& member : members_)
        if (member.first == key) return &member.second;
    return nullptr;
}

Json* JsonObject::find(std::string_view key) {
    for (auto& member : members_)
        if (member.first == key) return &member.second;
    return nullptr;
}

void JsonObject::set(std::string key, Json value) {
    if (Json* existing = find(key)) {
        *existing = std::move(value);
    } else {
        // Appending may reallocate, which invalidates pointers obtained from find.
        members_.emplace_back(std::move(key), std::move(value));
    }
}

// Order counts: {"a":1,"b":2} differs from {"b":2,"a":1}.
bool JsonObject::operator==(const JsonObject& other) const {
    return members_ == other.members_;
}

bool Json::operator==(const Json& other) const {
    if (is_double() && other.is_double() && std::isnan(as_double()) &&
        std::isnan(other.as_double()))
        return true;
    // The variant compares the held type first, so the whole number 1 differs from the double 1.0.
    return value_ == other.value_;
}

}  // namespace nimbrel
