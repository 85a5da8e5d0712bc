// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/json/json.h"
#include "foundation/records.h"

namespace nimbrel {

TimePoint utc_now();

// "%Y-%m-%d %H:%M:%S UTC"; the fraction of a second is dropped.
std::string fmt_ts(TimePoint t);
// What is shown of something not current, with the time it was fetched, to the minute: "as of
// 2027-01-03 13:58 UTC".
std::string as_of_text(TimePoint t);

// Wall-clock seconds since the epoch, fractional.
double wall_seconds();

// The value as a double, or the default when it cannot be read as one. A missing member is
// passed as nullptr.
std::optional<double> safe_float(const Json* value, std::optional<double> dflt = 0.0);
inline std::optional<double> safe_float(const Json& value, std::optional<double> dflt = 0.0) {
    return safe_float(&value, dflt);
}

// A member that is a finite JSON number, as a double; none for anything else (text included).
std::optional<double> finite_number_at(const JsonObject& object, std::string_view key);

double kmh_to_mph(double kmh);
double c_to_f(double c);

// The JSON text form with every object's members sorted by key.
std::string pretty_json(const Json& value);

// The most of an answer's text that is shown or copied: a real weather answer is under a
// kilobyte of it, while a hostile one could spell out a gigabyte.
inline constexpr std::size_t SHOWN_JSON_MAX_BYTES = std::size_t{256} << 10;
// pretty_json's text up to `max_bytes`; where it stops short, a plain note on a line of its own
// says so.
std::string pretty_json_within(const Json& value, std::size_t max_bytes = SHOWN_JSON_MAX_BYTES);

// The plain text of any JSON value: text itself, numbers as their plain text, True / False /
// None, and arrays and objects as one-line JSON in held order.
std::string plain_text(const Json& value);

// A value from outside as a reason quotes it: its plain text, cut after `max_chars` code points
// with "..." where it goes on (a service may send megabytes where a word was expected). Only as
// much of an array or object is written out as the cut keeps.
inline constexpr std::size_t QUOTED_MAX_CHARS = 40;
std::string quoted_value(const Json& value, std::size_t max_chars = QUOTED_MAX_CHARS);
// The same cut for text.
std::string cut_text(std::string_view text, std::size_t max_chars = QUOTED_MAX_CHARS);

}  // namespace nimbrel
