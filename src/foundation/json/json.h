// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nimbrel {

class Json;

// A whole number too large for 64 bits, kept as its decimal text so it is written back unchanged.
struct BigInt {
    std::string digits;  // optional leading '-', then decimal digits
    bool operator==(const BigInt&) const = default;
};

using JsonArray = std::vector<Json>;

// Members keep their order of reading or of insertion; a replaced value keeps its place.
class JsonObject {
  public:
    using Member = std::pair<std::string, Json>;

    JsonObject() = default;

    const Json* find(std::string_view key) const;
    Json* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // Replaces the value in place, or appends the member when the key is new.
    void set(std::string key, Json value);

    // Defined below Json: the members' type must be complete where they are used.
    bool empty() const;
    std::size_t size() const;
    std::vector<Member>::const_iterator begin() const;
    std::vector<Member>::const_iterator end() const;
    std::vector<Member>& members() { return members_; }
    const std::vector<Member>& members() const { return members_; }

    bool operator==(const JsonObject& other) const;

  private:
    std::vector<Member> members_;
};

class Json {
  public:
    using Value = std::variant<std::nullptr_t, bool, std::int64_t, BigInt, double, std::string,
                               JsonArray, JsonObject>;

    Json() : value_(nullptr) {}
    Json(std::nullptr_t) : value_(nullptr) {}
    Json(bool b) : value_(b) {}
    Json(int i) : value_(static_cast<std::int64_t>(i)) {}
    Json(std::int64_t i) : value_(i) {}
    Json(BigInt b) : value_(std::move(b)) {}
    Json(double d) : value_(d) {}
    Json(std::string s) : value_(std::move(s)) {}
    Json(const char* s) : value_(std::string(s)) {}
    Json(JsonArray a) : value_(std::move(a)) {}
    Json(JsonObject o) : value_(std::move(o)) {}

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(value_); }
    bool is_bool() const { return std::holds_alternative<bool>(value_); }
    bool is_int() const { return std::holds_alternative<std::int64_t>(value_); }
    bool is_big_int() const { return std::holds_alternative<BigInt>(value_); }
    bool is_whole() const { return is_int() || is_big_int(); }
    bool is_double() const { return std::holds_alternative<double>(value_); }
    bool is_number() const { return is_whole() || is_double(); }
    bool is_string() const { return std::holds_alternative<std::string>(value_); }
    bool is_array() const { return std::holds_alternative<JsonArray>(value_); }
    bool is_object() const { return std::holds_alternative<JsonObject>(value_); }

    bool as_bool() const { return std::get<bool>(value_); }
    std::int64_t as_int() const { return std::get<std::int64_t>(value_); }
    const BigInt& as_big_int() const { return std::get<BigInt>(value_); }
    double as_double() const { return std::get<double>(value_); }
    const std::string& as_string() const { return std::get<std::string>(value_); }
    const JsonArray& as_array() const { return std::get<JsonArray>(value_); }
    JsonArray& as_array() { return std::get<JsonArray>(value_); }
    const JsonObject& as_object() const { return std::get<JsonObject>(value_); }
    JsonObject& as_object() { return std::get<JsonObject>(value_); }

    const Value& value() const { return value_; }
    Value& value() { return value_; }

    // Member lookup on an object; nullptr when this is no object or the key is missing.
    const Json* find(std::string_view key) const {
        return is_object() ? as_object().find(key) : nullptr;
    }

    // Structural equality; NaN equals NaN so that round trips can be compared.
    bool operator==(const Json& other) const;

  private:
    Value value_;
};

inline bool JsonObject::empty() const {
    return members_.empty();
}
inline std::size_t JsonObject::size() const {
    return members_.size();
}
inline std::vector<JsonObject::Member>::const_iterator JsonObject::begin() const {
    return members_.begin();
}
inline std::vector<JsonObject::Member>::const_iterator JsonObject::end() const {
    return members_.end();
}

class JsonParseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Deeper nesting is refused with a parse error so hostile input cannot exhaust the stack.
inline constexpr int JSON_MAX_DEPTH = 1000;

// What one text may hold before it is refused with a parse error: how deep it nests and how
// many values (every number, string, literal, array and object counts one) it has. A value
// held in memory takes several times the bytes of its text, so the count bounds the memory a
// text of many small values would take.
struct JsonLimits {
    int max_depth = JSON_MAX_DEPTH;
    std::size_t max_values = std::numeric_limits<std::size_t>::max();
};

// Reads one JSON value. Accepts NaN, Infinity and -Infinity; numbers without fraction or exponent
// are whole; a repeated key keeps its first place and its last value. Throws JsonParseError.
Json parse_json(std::string_view text, const JsonLimits& limits = {});

enum class KeyOrder { Held, Sorted };

// The JSON text form: two-space indentation, ASCII only, no line end after the last character.
std::string write_json(const Json& value, KeyOrder order);

// The same text, written only as far as `max_bytes`: a deeply nested value's text grows with
// its indentation far beyond the bytes it was read from. `cut` tells whether the text stops
// short of the whole.
struct BoundedJsonText {
    std::string text;
    bool cut = false;
};
BoundedJsonText write_json_within(const Json& value, KeyOrder order, std::size_t max_bytes);

}  // namespace nimbrel
