// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever the reader accepts, the writer lays out in both key orders, and that text reads back
// to an equal value and lays out to the same text again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "foundation/json.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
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
    return 0;
}
