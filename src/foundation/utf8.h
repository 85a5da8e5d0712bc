#pragma once

#include <string>
#include <string_view>

namespace nimbrel {

bool is_valid_utf8(std::string_view bytes);

// Length of the valid UTF-8 sequence at the start of `bytes`, or 0 when it is not valid.
std::size_t utf8_sequence_length(std::string_view bytes);

}  // namespace nimbrel
