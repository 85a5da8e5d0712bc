// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/shown_text.h"

#include "foundation/text/utf8.h"

namespace nimbrel {

namespace {

// Filters text for display in one pass, one code point at a time. The two predicates here sort the
// code points, and shown_text then replaces, drops or copies each one and moves on by the bytes it
// took.
bool turns_direction(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

bool breaks_line(char32_t c) {
    return c == '\n' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string shown_text(std::string_view text, Lines lines) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        const char32_t c = byte < 0x80 ? byte : decode_utf8_lenient(text.substr(at), length);
        if (breaks_line(c)) {
            // CR LF is one break.
            if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++length;
            out += lines == Lines::Kept ? '\n' : ' ';
        } else if (c == '\t') {
            out += ' ';
        } else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F) && !turns_direction(c)) {
            // Copies the source bytes instead of encoding c anew, so a stray byte that decoded as
            // U+FFFD passes through unchanged.
            out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

}  // namespace nimbrel
