// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace nimbrel {

namespace {

// Turns numbers into text and text into numbers, by rules that do not follow the user's locale.
// Writing builds on std::to_chars for fractions and adds its own layout where that is needed.
// Reading takes a text only as a whole and returns nothing for one with anything left over. The
// parsers do not skip blanks, so a caller that allows them applies trim_ascii first. No state is
// kept between calls.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Only `a` is lowered, so `b` must be passed in lower case.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

}  // namespace

std::string plain_text(double x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    // std::to_chars gives the shortest round-trip digits; the layout around them is our own.
    char sci[40];
    const char* sci_end =
        std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific).ptr;
    // Takes the scientific form apart: -1234.5 arrives as "-1.2345e+03" and leaves the digits
    // 12345, a count of 5 and an exponent of 3. The shortest form of a double has at most 17
    // digits, so they fit.
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[24];
    int count = 0;
    for (; p != sci_end && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    // from_chars reads a minus but no plus, so a plus is skipped together with the "e".
    std::from_chars(p + (p[1] == '+' ? 2 : 1), sci_end, exponent);

    char out[48];
    char* o = out;
    if (negative) *o++ = '-';
    auto put = [&o](const char* from, int n) {
        std::memcpy(o, from, static_cast<std::size_t>(n));
        o += n;
    };
    // The exponent chooses the layout: 1e16 becomes "1e+16" and 0.00001 becomes "1e-05", while
    // 0.0001, with exponent -4, is still written out.
    if (exponent < -4 || exponent >= 16) {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            put(digits + 1, count - 1);
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        // The exponent has at least two digits.
        if (std::abs(exponent) < 10) *o++ = '0';
        o = std::to_chars(o, out + sizeof out, std::abs(exponent)).ptr;
    } else if (exponent < 0) {
        *o++ = '0';
        *o++ = '.';
        // For 0.05 the exponent is -2, so one zero goes between the point and the 5.
        for (int i = 0; i < -exponent - 1; ++i) *o++ = '0';
        put(digits, count);
    } else {
        const int int_len = exponent + 1;
        // 1500 has the digits 15 and an int_len of 4: two zeros fill it up, giving "1500.0". 12.5
        // has three digits and an int_len of 2, so it is split into "12" and "5".
        if (count <= int_len) {
            put(digits, count);
            for (int i = count; i < int_len; ++i) *o++ = '0';
            put(".0", 2);
        } else {
            put(digits, int_len);
            *o++ = '.';
            put(digits + int_len, count - int_len);
        }
    }
    return std::string(out, o);
}

std::string plain_text(std::int64_t x) {
    return std::to_string(x);
}

std::string plain_text(const std::optional<double>& x) {
    return x ? plain_text(*x) : "None";
}

std::string plain_text(const std::optional<std::int64_t>& x) {
    return x ? plain_text(*x) : "None";
}

// `digits` must be 0 or more, as it sizes the buffer. The other 330 characters hold the sign, the
// point and up to 309 digits before it, which the largest double needs.
std::string fixed(double x, int digits) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    // to_chars with a precision rounds the exact binary value, ties to even.
    std::string buf(std::size_t{330} + static_cast<std::size_t>(digits), '\0');
    auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, digits);
    buf.resize(static_cast<std::size_t>(res.ptr - buf.data()));
    return buf;
}

std::string rounded_whole(double x) {
    // lround takes halves away from zero, so 2.5 gives 3 where fixed(2.5, 0) gives "2". The value
    // must be finite and fit a long, or the result is unspecified.
    const long rounded = std::lround(x);
    return std::to_string(rounded == 0 ? 0 : rounded);
}

std::string grouped_whole(std::int64_t x) {
    // By hand: std::locale's grouping would follow the user's locale, the text must not.
    std::string digits = std::to_string(x);
    const std::size_t first = digits.starts_with('-') ? 1 : 0;
    // Goes from right to left, so an insertion does not shift the places still to come: -1234567
    // becomes -1234,567, then -1,234,567. The strict comparison keeps a comma from standing before
    // the first digit, as it would in 123.
    for (std::size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

std::string zero_padded(std::int64_t x, int width) {
    char buf[48];
    // The sign counts toward the width: -5 at width 3 gives "-05". The buffer limits the text to
    // 47 characters.
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(x));
    return buf;
}

std::string_view trim_ascii(std::string_view text) {
    constexpr std::string_view space = " \t\n\r\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(space);
    // The view points into the caller's characters and must not outlive them.
    return text.substr(first, last - first + 1);
}

namespace {

// What the digits before the exponent say: how many there are, and where the first significant
// one stands (the digits before the point from it on, or the zeros after the point before it).
struct Mantissa {
    std::size_t digits = 0;
    long long int_digits = 0;
    long long zeros_after_point = 0;
};

// Reads the digits and the point from `i` on.
Mantissa scan_mantissa(std::string_view text, std::size_t& i) {
    Mantissa m;
    bool seen_significant = false;
    for (; i < text.size() && is_digit(text[i]); ++i, ++m.digits) {
        seen_significant = seen_significant || text[i] != '0';
        if (seen_significant) ++m.int_digits;
    }
    if (i == text.size() || text[i] != '.') return m;
    for (++i; i < text.size() && is_digit(text[i]); ++i, ++m.digits) {
        if (seen_significant) continue;
        if (text[i] == '0')
            ++m.zeros_after_point;
        else
            seen_significant = true;
    }
    return m;
}

// Reads an exponent from `i` on, if there is one (0 if not); none when its digits are missing.
// A huge exponent is held at 100000, far beyond any double's.
std::optional<long long> scan_exponent(std::string_view text, std::size_t& i) {
    if (i == text.size() || (text[i] != 'e' && text[i] != 'E')) return 0;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t start = i;
    long long exponent = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    if (i == start) return std::nullopt;
    return negative ? -exponent : exponent;
}

// "inf", "infinity" and "nan" in any case.
std::optional<double> special_value(std::string_view text) {
    if (iequals(text, "inf") || iequals(text, "infinity"))
        return std::numeric_limits<double>::infinity();
    if (iequals(text, "nan")) return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (const std::optional<double> special = special_value(text))
        return negative ? -*special : *special;

    // Check the grammar ourselves: from_chars alone would accept a prefix or "nan(...)".
    std::size_t i = 0;
    const Mantissa mantissa = scan_mantissa(text, i);
    if (mantissa.digits == 0) return std::nullopt;
    const std::optional<long long> exponent = scan_exponent(text, i);
    if (!exponent || i != text.size()) return std::nullopt;

    double value = 0.0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow alike; the magnitude tells them apart.
        const long long lead_exponent =
            mantissa.int_digits > 0 ? mantissa.int_digits - 1 : -(mantissa.zeros_after_point + 1);
        value = lead_exponent + *exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> cut_to_whole(double x) {
    // Both bounds are exact doubles: -2^63 is the least 64-bit value, 2^63 the first beyond.
    constexpr double two_to_63 = 9223372036854775808.0;
    const double cut = std::trunc(x);
    // Converting a double outside the range to an integer is undefined, so this must come before
    // the cast.
    if (!(cut >= -two_to_63 && cut < two_to_63)) return std::nullopt;  // NaN fails too
    return static_cast<std::int64_t>(cut);
}

bool all_digits(std::string_view text) {
    // all_of is true for an empty range, so emptiness is tested on its own.
    return !text.empty() && std::all_of(text.begin(), text.end(), is_digit);
}

std::optional<std::int64_t> parse_whole(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // Also guards what follows: text.front() needs a character, and "+-5" would be read as -5 once
    // its plus is gone.
    if (!all_digits(digits)) return std::nullopt;
    // from_chars takes a minus sign but no plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone may still not fit: 9223372036854775808 gives nothing, while the same with a
    // minus is the least value and is taken.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string size_text(std::uint64_t bytes) {
    if (bytes < 1000) return std::to_string(bytes) + " bytes";
    const char* units[] = {"KB", "MB", "GB", "TB"};
    double size = static_cast<double>(bytes);
    std::size_t unit = 0;
    for (size /= 1000; size >= 999.95 && unit + 1 < std::size(units); ++unit) size /= 1000;
    return fixed(size, 1) + " " + units[unit];
}

}  // namespace nimbrel
