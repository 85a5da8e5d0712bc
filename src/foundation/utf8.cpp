// SPDX-License-Identifier: GPL-3.0-or-later
#include "utf8.h"

namespace nimbrel {

// Checks, decodes and encodes UTF-8 one sequence at a time. The strict check accepts only
// well-formed sequences, and is_valid_utf8 walks a whole string with it. The lenient decoder looks
// only at the lead byte's range and the continuation bytes, so it also takes overlong forms and
// surrogates. decode_utf8 checks nothing: the length given to it must already be known to fit the
// bytes, as the lenient decoder makes sure before calling it.
std::size_t utf8_sequence_length(std::string_view bytes) {
    if (bytes.empty()) return 0;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The bounds test comes first, so a sequence cut short by the end of the view counts as
    // lacking its continuation byte and nothing past the end is read.
    auto cont = [&](std::size_t i) { return i < bytes.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only spell values below 0x80. They end at the
    // final return 0, as does a continuation byte in lead position.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(1) >= 0x90) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

// Judges by the lead byte alone, without looking at what follows. A byte that cannot start a
// sequence gives 1, so a caller stepping by the result still moves forward.
std::size_t utf8_claimed_length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // Bytes from 0xF5 up fail the test above and arrive here, where they give 1.
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

char32_t decode_utf8(std::string_view bytes, std::size_t length) {
    const auto c = static_cast<unsigned char>(bytes[0]);
    // The masks keep the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. For E2 82 AC
    // the value goes 0x2, 0x82, 0x20AC, as each further byte adds 6 bits.
    char32_t cp = length == 1 ? c : length == 2 ? c & 0x1Fu : length == 3 ? c & 0x0Fu : c & 0x07u;
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3Fu);
    return cp;
}

char32_t decode_utf8_lenient(std::string_view bytes, std::size_t& length) {
    const auto c = static_cast<unsigned char>(bytes[0]);
    auto cont = [&](std::size_t i) {
        return i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
    };
    length = c < 0x80                                                 ? 1
             : c >= 0xC0 && c < 0xE0 && cont(1)                       ? 2
             : c >= 0xE0 && c < 0xF0 && cont(1) && cont(2)            ? 3
             : c >= 0xF0 && c < 0xF8 && cont(1) && cont(2) && cont(3) ? 4
                                                                      : 0;
    // One bad byte is consumed at a time, so the caller can pick up again at the very next byte.
    if (length == 0) {
        length = 1;
        return 0xFFFD;
    }
    return decode_utf8(bytes, length);
}

// Picks the shortest form by range. The value itself is not checked, so it must be a valid code
// point of at most 0x10FFFF.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool is_valid_utf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // ASCII is stepped over directly, without cutting a new view for each character.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = utf8_sequence_length(bytes.substr(i));
        if (len == 0) return false;
        i += len;
    }
    return true;
}

}  // namespace nimbrel
