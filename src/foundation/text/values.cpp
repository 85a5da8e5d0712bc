// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/values.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/text/number_text.h"
#include "foundation/text/utf8.h"

namespace nimbrel {

// Holds the shared steps between clock times, JSON values and text. Times become UTC stamps, JSON
// numbers are read either leniently with a default or strictly, and JSON is written in full or
// within a limit. For compact text, plain_text and append_compact work as a pair: plain_text hands
// arrays and objects to append_compact, which recurses through them and calls plain_text back for
// the simple values inside.
TimePoint utc_now() {
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

std::string fmt_ts(TimePoint t) {
    using namespace std::chrono;
    // Rounding down, not toward zero, keeps times before 1970 on the right day: one second before
    // the epoch is 1969-12-31 23:59:59.
    auto day = floor<days>(t);
    year_month_day ymd{day};
    hh_mm_ss hms{floor<seconds>(t - day)};
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d UTC",
                  static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                  static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
    return buf;
}

std::string as_of_text(TimePoint t) {
    const std::string stamp = fmt_ts(t);  // "2027-01-03 13:58:12 UTC"
    // With a four-digit year the first 16 characters end after the minutes, giving "as of
    // 2027-01-03 13:58 UTC".
    return "as of " + stamp.substr(0, 16) + " UTC";
}

double wall_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::optional<double> safe_float(const Json* value, std::optional<double> dflt) {
    if (value == nullptr) return dflt;
    const Json& v = *value;
    if (v.is_double()) return v.as_double();
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_big_int()) {
        auto d = parse_decimal(v.as_big_int().digits);
        // An integer too long for a double parses as infinity and gives the default instead. The
        // string branch below has no such test, so "inf" or "nan" in a string comes back as that
        // value.
        return d && std::isfinite(*d) ? d : dflt;
    }
    if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
    if (v.is_string()) {
        auto d = parse_decimal(trim_ascii(v.as_string()));
        return d ? d : dflt;
    }
    return dflt;
}

std::optional<double> finite_number_at(const JsonObject& object, std::string_view key) {
    const Json* value = object.find(key);
    // Stricter than safe_float: strings, booleans and big integers count as absent here.
    if (value == nullptr || !(value->is_int() || value->is_double())) return std::nullopt;
    const double number =
        value->is_int() ? static_cast<double>(value->as_int()) : value->as_double();
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

double kmh_to_mph(double kmh) {
    return kmh * 0.621371;
}

double c_to_f(double c) {
    return c * 9 / 5 + 32;
}

std::string pretty_json(const Json& value) {
    return write_json(value, KeyOrder::Sorted);
}

std::string pretty_json_within(const Json& value, std::size_t max_bytes) {
    BoundedJsonText bounded = write_json_within(value, KeyOrder::Sorted, max_bytes);
    // The notice is added after the cut, so it comes on top of max_bytes.
    if (bounded.cut)
        bounded.text +=
            "\n[cut here: the text goes on past its first " + std::to_string(max_bytes) + " bytes]";
    // A member of a local is not moved by a plain return; without std::move the text would be
    // copied.
    return std::move(bounded.text);
}

namespace {

// Stops once the text is longer than `budget` bytes: what follows would be cut anyway.
void append_compact(std::string& out, const Json& value,
                    std::size_t budget = std::numeric_limits<std::size_t>::max()) {
    if (out.size() > budget) return;
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& item : value.as_array()) {
            // Leaves the bracket open, which does no harm as the text is already past the budget
            // and quoted_value cuts it shorter.
            if (out.size() > budget) return;
            if (!first) out += ", ";
            first = false;
            append_compact(out, item, budget);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.as_object()) {
            if (out.size() > budget) return;
            if (!first) out += ", ";
            first = false;
            out += write_json(Json(key), KeyOrder::Held) + ": ";
            append_compact(out, member, budget);
        }
        out += '}';
    } else if (value.is_string()) {
        // Cutting before the string is escaped saves writing out a huge one in full. The budget
        // counts characters here, not bytes.
        out += write_json(Json(cut_text(value.as_string(), budget)), KeyOrder::Held);
    } else {
        out += plain_text(value);
    }
}

}  // namespace

std::string plain_text(const Json& value) {
    if (value.is_null()) return "None";
    if (value.is_bool()) return value.as_bool() ? "True" : "False";
    if (value.is_int()) return plain_text(value.as_int());
    if (value.is_big_int()) return value.as_big_int().digits;
    if (value.is_double()) return plain_text(value.as_double());
    if (value.is_string()) return value.as_string();
    std::string out;
    append_compact(out, value);
    return out;
}

std::string cut_text(std::string_view text, std::size_t max_chars) {
    std::size_t at = 0;
    for (std::size_t chars = 0; at < text.size(); ++chars) {
        // Tested only while text remains, so a text of exactly max_chars stays whole: with a limit
        // of 3, "abc" is unchanged and "abcd" becomes "abc...".
        if (chars == max_chars) return std::string(text.substr(0, at)) + "...";
        std::size_t length = 1;
        decode_utf8_lenient(text.substr(at), length);
        at += length;
    }
    return std::string(text);
}

std::string quoted_value(const Json& value, std::size_t max_chars) {
    if (value.is_string()) return cut_text(value.as_string(), max_chars);
    if (!value.is_array() && !value.is_object()) return plain_text(value);
    std::string out;
    // A code point takes at most four bytes, and one more shows that the text goes on.
    append_compact(out, value, 4 * max_chars + 1);
    // With max_chars 10 the budget is 41 bytes; a text stopped beyond that holds at least 11 code
    // points, so the dots are still added.
    return cut_text(out, max_chars);
}

}  // namespace nimbrel
