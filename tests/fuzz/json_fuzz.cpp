// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever the reader accepts, the writer lays out in both key orders, and that text reads back
// to an equal value and lays out to the same text again. Read within limits of depth and count
// (taken from the input's first bytes), what is accepted keeps them; the bounded writer gives
// the start of the whole text, cut where it says.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/json/json.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

// The deepest nesting below `value` (a scalar is 0) and the count of values in it.
void measure(const nimbrel::Json& value, int level, int& depth, std::size_t& count) {
    ++count;
    if (value.is_array()) {
        depth = std::max(depth, level + 1);
        for (const nimbrel::Json& item : value.as_array()) measure(item, level + 1, depth, count);
    } else if (value.is_object()) {
        depth = std::max(depth, level + 1);
        for (const auto& member : value.as_object())
            measure(member.second, level + 1, depth, count);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nimbrel;
    Json value;
    try {
        value = parse_json(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const JsonParseError&) {
        return 0;
    }
    const std::string held = write_json(value, KeyOrder::Held);
    const Json held_again = parse_json(held);
    check(held_again == value);
    check(write_json(held_again, KeyOrder::Held) == held);

    const std::string sorted = write_json(value, KeyOrder::Sorted);
    const Json sorted_again = parse_json(sorted);
    check(write_json(sorted_again, KeyOrder::Sorted) == sorted);
    check(write_json(sorted_again, KeyOrder::Held) == sorted);  // read back, it is in order

    const std::size_t budget = size == 0 ? 0 : data[0] * 4u;
    const BoundedJsonText bounded = write_json_within(value, KeyOrder::Held, budget);
    check(bounded.cut == (held.size() > budget));
    check(bounded.cut ? bounded.text == held.substr(0, budget) : bounded.text == held);

    if (size >= 2) {
        const JsonLimits limits{data[0] % 8, static_cast<std::size_t>(data[1] % 64)};
        try {
            const Json limited =
                parse_json(std::string_view(reinterpret_cast<const char*>(data), size), limits);
            int depth = 0;
            std::size_t count = 0;
            measure(limited, 0, depth, count);
            check(depth <= limits.max_depth && count <= limits.max_values);
        } catch (const JsonParseError&) {
        }
    }
    return 0;
}
