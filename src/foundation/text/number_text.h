// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// Shortest text that reads back to the same double, always with a point or an exponent:
// 12.0, 37.7749, 1e-05, 1e+16, -0.0, nan, inf, -inf.
std::string plain_text(double x);
std::string plain_text(std::int64_t x);
// "None" for an absent value.
std::string plain_text(const std::optional<double>& x);
std::string plain_text(const std::optional<std::int64_t>& x);

// Fixed-point with `digits` decimals, correctly rounded from the exact binary value (ties to
// even): the {x:.1f} family.
std::string fixed(double x, int digits);

// The nearest whole number (halves away from zero) as text, without a minus sign on zero.
std::string rounded_whole(double x);

// A whole number with its thousands set apart by commas: 1,234.
std::string grouped_whole(std::int64_t x);

// Whole number padded with zeros to at least `width` digits: {x:02d}.
std::string zero_padded(std::int64_t x, int width);

// A file's size for people: "812 bytes", "4.2 KB", "12.3 MB", "1.4 GB" (powers of 1,000).
std::string size_text(std::uint64_t bytes);

// Reads decimal text: optional sign, digits with an optional point, optional exponent, or the
// words inf / infinity / nan in any case. No surrounding white space. A value beyond the double
// range gives infinity of its sign; one below the smallest subnormal gives zero of its sign.
std::optional<double> parse_decimal(std::string_view text);

// Reads an optionally signed run of decimal digits into 64 bits; nullopt when it is no such
// text or out of range.
std::optional<std::int64_t> parse_whole(std::string_view text);

// The double cut toward zero when the result fits 64 bits (from -2^63 up to, not including,
// 2^63); nullopt for one that is not finite or does not fit.
std::optional<std::int64_t> cut_to_whole(double x);

// Whether the text is one or more of the digits 0 to 9 and nothing else.
bool all_digits(std::string_view text);

// Removes ASCII white space at both ends.
std::string_view trim_ascii(std::string_view text);

}  // namespace nimbrel
