// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace nimbrel {

bool is_valid_utf8(std::string_view bytes);

// Length of the valid UTF-8 sequence at the start of `bytes`, or 0 when it is not valid.
std::size_t utf8_sequence_length(std::string_view bytes);

// Bytes that a sequence starting with this byte claims: 2 to 4 for a lead byte of valid UTF-8,
// 1 for ASCII and for a byte that can start no valid sequence.
std::size_t utf8_claimed_length(unsigned char lead);

// The code point of the sequence at the start of `bytes`, whose length utf8_sequence_length
// has given.
char32_t decode_utf8(std::string_view bytes, std::size_t length);

// Decodes the sequence at the start of `bytes` leniently, as the program's own strings may hold
// the generalised form of UTF-8 (an encoded lone surrogate kept from a JSON escape): any lead
// byte with its continuation bytes, whatever the value. A byte that starts no such sequence
// decodes as U+FFFD, one byte long. Sets `length` to the bytes taken.
char32_t decode_utf8_lenient(std::string_view bytes, std::size_t& length);

// Appends a code point (up to U+10FFFF, surrogates included) in UTF-8.
void append_utf8(std::string& out, char32_t cp);

// The text in a form for comparing names without case and accents: Latin letters with
// diacritics become their base letters ("Zürich" and "Zurich" alike; "ß" as "ss", "Æ" as
// "ae"), and Latin, Greek and Cyrillic capitals their small letters. Other characters stay.
std::u32string folded_for_comparison(std::string_view utf8);

}  // namespace nimbrel
