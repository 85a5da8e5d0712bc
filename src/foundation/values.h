// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "json.h"
#include "records.h"

namespace nimbrel {

TimePoint utc_now();

// "%Y-%m-%d %H:%M:%S UTC"; the fraction of a second is dropped.
std::string fmt_ts(TimePoint t);

// Wall-clock seconds since the epoch, fractional.
double wall_seconds();

// The value as a double, or the default when it cannot be read as one. A missing member is
// passed as nullptr.
std::optional<double> safe_float(const Json* value, std::optional<double> dflt = 0.0);
inline std::optional<double> safe_float(const Json& value, std::optional<double> dflt = 0.0) {
    return safe_float(&value, dflt);
}

double kmh_to_mph(double kmh);
double c_to_f(double c);

// The JSON text form with every object's members sorted by key.
std::string pretty_json(const Json& value);

// The plain text of any JSON value: text itself, numbers as their plain text, True / False /
// None, and arrays and objects as one-line JSON in held order.
std::string plain_text(const Json& value);

}  // namespace nimbrel
