// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/utf8.h"

namespace nimbrel {

// Checks, decodes and writes UTF-8, and folds names for comparison. The strict path measures a
// sequence and reports 0 for a malformed one; the validity check steps through a text with it. The
// lenient path makes its own looser length test and takes at least one byte whatever it meets,
// which lets the folding loop reach the end of broken text. Both lengths suit decode_utf8, which
// checks nothing itself. No state is shared between calls.
std::size_t utf8_sequence_length(std::string_view bytes) {
    if (bytes.empty()) return 0;
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Tests the bound before reading, so a sequence cut off by the end of the text counts as
    // invalid.
    auto cont = [&](std::size_t i) { return i < bytes.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only spell values below 0x80, which have a
    // one-byte form.
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
        // 0xED 0xA0 0x80 would be U+D800, the first surrogate, so the second byte must stay below
        // 0xA0.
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

// Judges by the lead byte alone; whether the continuation bytes are there is for the caller to
// check.
std::size_t utf8_claimed_length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // Bytes from 0xF5 up also get here, having failed the test above, hence the upper bound that
    // gives them 1.
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

char32_t decode_utf8(std::string_view bytes, std::size_t length) {
    const auto c = static_cast<unsigned char>(bytes[0]);
    // The mask strips the length marker from the lead byte, and each later byte adds six bits:
    // 0xC3 0xBC starts as 3 and becomes 3 * 64 + 0x3C = 0xFC, "ü". `length` must be 1 to 4 with
    // that many bytes present.
    char32_t cp = length == 1 ? c : length == 2 ? c & 0x1Fu : length == 3 ? c & 0x0Fu : c & 0x07u;
    for (std::size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3Fu);
    return cp;
}

// `bytes` must not be empty, as the first byte is read at once.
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
    // Just one byte is given up, so decoding picks up again at the next: 0xE2 followed by "A"
    // yields U+FFFD and then "A".
    if (length == 0) {
        length = 1;
        return 0xFFFD;
    }
    return decode_utf8(bytes, length);
}

// Picks the shortest form that holds the value, at 7, 11, 16 or 21 bits: U+20AC takes the
// three-byte branch and becomes 0xE2 0x82 0xAC.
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
        // A shortcut for ASCII, which gives the same answer as the full check without the call.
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

namespace {

// The base letters of Latin-1 and Latin Extended-A (U+00C0 to U+017F), by ranges of code points
// that share one. Written out: the standard library has no Unicode folding, and the foundation
// does without Qt's.
struct BaseLetters {
    // Both ends belong to the range.
    char32_t first;
    char32_t last;
    const char* base;
};
// Covers the whole span but 0xD7 and 0xF7, the multiplication and division signs. The folding loop
// drops a code point of the span that has no row, so a gap made here would lose letters.
constexpr BaseLetters LATIN_BASES[] = {
    {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},   {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},
    {0xCC, 0xCF, "i"},   {0xD0, 0xD0, "d"},    {0xD1, 0xD1, "n"},   {0xD2, 0xD6, "o"},
    {0xD8, 0xD8, "o"},   {0xD9, 0xDC, "u"},    {0xDD, 0xDD, "y"},   {0xDE, 0xDE, "th"},
    {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},    {0xE6, 0xE6, "ae"},  {0xE7, 0xE7, "c"},
    {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},    {0xF0, 0xF0, "d"},   {0xF1, 0xF1, "n"},
    {0xF2, 0xF6, "o"},   {0xF8, 0xF8, "o"},    {0xF9, 0xFC, "u"},   {0xFD, 0xFD, "y"},
    {0xFE, 0xFE, "th"},  {0xFF, 0xFF, "y"},    {0x100, 0x105, "a"}, {0x106, 0x10D, "c"},
    {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"},  {0x11C, 0x123, "g"}, {0x124, 0x127, "h"},
    {0x128, 0x131, "i"}, {0x132, 0x133, "ij"}, {0x134, 0x135, "j"}, {0x136, 0x138, "k"},
    {0x139, 0x142, "l"}, {0x143, 0x14B, "n"},  {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"},
    {0x154, 0x159, "r"}, {0x15A, 0x161, "s"},  {0x162, 0x167, "t"}, {0x168, 0x173, "u"},
    {0x174, 0x175, "w"}, {0x176, 0x178, "y"},  {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
};

}  // namespace

std::u32string folded_for_comparison(std::string_view utf8) {
    std::u32string folded;
    // Enough for the whole result: no sequence folds to more code points than it has bytes, and
    // even "ß", two bytes long, gives two letters.
    folded.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        char32_t c = decode_utf8_lenient(utf8.substr(at), length);
        at += length;
        if (c >= U'A' && c <= U'Z') c += 0x20;
        // The table's bases are small letters already, so capitals and small letters with accents
        // meet in one step.
        if (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7) {
            for (const BaseLetters& letters : LATIN_BASES)
                if (c >= letters.first && c <= letters.last) {
                    for (const char* b = letters.base; *b != 0; ++b) folded += char32_t(*b);
                    break;
                }
            continue;
        }
        // Small letters lie 0x20 above these capitals, but 0x50 above the Cyrillic ones from 0x400
        // to 0x40F: "Ё" at 0x401 becomes 0x451.
        if ((c >= 0x391 && c <= 0x3A9) || (c >= 0x410 && c <= 0x42F))
            c += 0x20;  // Greek, Cyrillic
        else if (c >= 0x400 && c <= 0x40F)
            c += 0x50;
        folded += c;
    }
    return folded;
}

}  // namespace nimbrel
