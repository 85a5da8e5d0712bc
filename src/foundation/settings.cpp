// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include <cmath>

#include "number_text.h"
#include "values.h"

namespace nimbrel {

// Takes one value out of a configuration object by its key, as a fraction, a whole number, a flag
// or text. A missing key or a null gives the caller's default; the other kinds of value are
// converted where the function allows it. The functions share no state and leave the object as it
// was.
double fractional_setting(const JsonObject& cfg, std::string_view key, double dflt) {
    const Json* value = cfg.find(key);
    if (value == nullptr || value->is_null()) return dflt;
    return *safe_float(value, dflt);
}

std::int64_t whole_setting(const JsonObject& cfg, std::string_view key, std::int64_t dflt) {
    const Json* value = cfg.find(key);
    if (value == nullptr) return dflt;
    if (value->is_int()) return value->as_int();
    if (value->is_bool()) return value->as_bool() ? 1 : 0;
    // The fraction is dropped, not rounded: 2.9 gives 2.
    if (value->is_double()) return cut_to_whole(value->as_double()).value_or(dflt);
    if (value->is_string()) return parse_whole(trim_ascii(value->as_string())).value_or(dflt);
    return dflt;
}

bool flag_setting(const JsonObject& cfg, std::string_view key, bool dflt) {
    const Json* value = cfg.find(key);
    return value != nullptr && value->is_bool() ? value->as_bool() : dflt;
}

std::string text_setting(const JsonObject& cfg, std::string_view key, std::string dflt) {
    const Json* value = cfg.find(key);
    if (value == nullptr || value->is_null() || value->is_array() || value->is_object())
        return dflt;
    return plain_text(*value);
}

}  // namespace nimbrel
