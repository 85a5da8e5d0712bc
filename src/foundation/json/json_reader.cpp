// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <unordered_map>

#include "foundation/json/json.h"
#include "foundation/text/number_text.h"
#include "foundation/text/utf8.h"

namespace nimbrel {

namespace {

// Objects up to this size find a repeated key by a linear scan of fingerprints; larger ones
// use a hash index.
constexpr std::size_t LINEAR_KEY_SCAN = 64;

class Reader {
  public:
    Reader(std::string_view text, const JsonLimits& limits)
        : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()), limits_(limits) {
        // The stack bounds the depth whatever is asked.
        limits_.max_depth = std::min(limits_.max_depth, JSON_MAX_DEPTH);
    }

    Json parse_document() {
        skip_space();
        Json value = parse_value(0);
        skip_space();
        // A complete value followed by anything but white space is refused, as in "1 2".
        if (p_ != end_) fail("Extra data");
        return value;
    }

  private:
    // The position is a byte offset from the start of the text, so callers leave p_ at the
    // offending byte before failing.
    [[noreturn]] void fail(const char* what) const {
        throw JsonParseError(std::string(what) + " at char " + std::to_string(p_ - begin_));
    }

    void skip_space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Moves the cursor only on a full match, so after a failed try the caller can still read or
    // report from the same place.
    bool consume_word(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) >= word.size() &&
            std::memcmp(p_, word.data(), word.size()) == 0) {
            p_ += word.size();
            return true;
        }
        return false;
    }

    Json parse_value(int depth) {
        if (p_ == end_) fail("Expecting value");
        // Counted before the value is read, so a container counts ahead of its contents: [1,2]
        // makes three. Object keys are not counted.
        if (++values_ > limits_.max_values) fail("Too many values");
        switch (*p_) {
            case '{':
                return parse_object(depth + 1);
            case '[':
                return parse_array(depth + 1);
            case '"':
                return Json(parse_string());
            case 't':
                if (consume_word("true")) return Json(true);
                break;
            case 'f':
                if (consume_word("false")) return Json(false);
                break;
            case 'n':
                if (consume_word("null")) return Json(nullptr);
                break;
            case 'N':
                if (consume_word("NaN")) return Json(std::numeric_limits<double>::quiet_NaN());
                break;
            case 'I':
                if (consume_word("Infinity")) return Json(std::numeric_limits<double>::infinity());
                break;
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return parse_number();
        }
        // A misspelt literal such as "nul" breaks out of the switch and ends here, with the cursor
        // still on its first letter.
        fail("Expecting value");
    }

    Json parse_object(int depth) {
        // The outermost container has depth 1, so a limit of 1000 admits 1000 nested levels and
        // refuses the next.
        if (depth > limits_.max_depth) fail("Nesting too deep");
        ++p_;
        // Members gather on a stack shared by all levels, then move into a vector of the
        // exact size: one allocation per object instead of one per growth step.
        const std::size_t base = member_stack_.size();
        std::unordered_multimap<std::uint64_t, std::size_t> index;  // large objects only
        std::uint64_t seen = 0;  // one bit per fingerprint's top six bits
        skip_space();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return Json(JsonObject{});
        }
        while (true) {
            // This also refuses a trailing comma: in {"a":1,} the loop comes back here and finds
            // the closing brace.
            if (p_ == end_ || *p_ != '"') fail("Expecting property name enclosed in double quotes");
            std::string key = parse_string();
            skip_space();
            if (p_ == end_ || *p_ != ':') fail("Expecting ':' delimiter");
            ++p_;
            skip_space();
            // A nested object pushes its members above this one's and removes them before
            // returning. The current key stays in a local until then, so this object's members
            // remain contiguous from `base`.
            Json value = parse_value(depth);
            store_member(base, index, seen, std::move(key), std::move(value));
            skip_space();
            if (p_ == end_) fail("Expecting ',' delimiter");
            if (*p_ == ',') {
                ++p_;
                skip_space();
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                break;
            }
            fail("Expecting ',' delimiter");
        }
        JsonObject object;
        // Filled directly rather than through set, because store_member has already merged
        // repeated keys.
        auto& members = object.members();
        members.reserve(member_stack_.size() - base);
        std::move(member_stack_.begin() + static_cast<std::ptrdiff_t>(base), member_stack_.end(),
                  std::back_inserter(members));
        // Drops the moved-from members and their tags together, giving the enclosing object back
        // the stack as it left it. Otherwise its own count, taken from the stack size, would
        // include them.
        member_stack_.resize(base);
        tag_stack_.resize(base);
        return Json(std::move(object));
    }

    // A cheap fingerprint of a key from its length and its first and last eight bytes, so most
    // key comparisons are one integer comparison.
    static std::uint64_t key_tag(std::string_view key) {
        // Keys shorter than eight bytes leave the remaining bytes zero, and head and tail are then
        // equal; for longer keys of under sixteen bytes the two overlap. Keys of more than sixteen
        // bytes can differ only in the middle and share a tag, so a matching tag must still be
        // confirmed by comparing the keys.
        std::uint64_t head = 0, tail = 0;
        const std::size_t n = std::min<std::size_t>(key.size(), 8);
        std::memcpy(&head, key.data(), n);
        std::memcpy(&tail, key.data() + key.size() - n, n);
        std::uint64_t h =
            (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ key.size()) * 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 29);
    }

    // A repeated key keeps the place of its first occurrence and takes the last value.
    void store_member(std::size_t base, std::unordered_multimap<std::uint64_t, std::size_t>& index,
                      std::uint64_t& seen, std::string key, Json value) {
        const std::uint64_t tag = key_tag(key);
        const std::size_t count = member_stack_.size() - base;
        // The top six bits give 0 to 63, which keeps the shift within the 64-bit word. Different
        // keys may share a bit, so a set bit only means that a scan is needed.
        const std::uint64_t bit = std::uint64_t{1} << (tag >> 58);
        const bool maybe_seen = (seen & bit) != 0;
        seen |= bit;
        if (count < LINEAR_KEY_SCAN) {
            // A key whose fingerprint bit is not yet set cannot be a repeat.
            for (std::size_t i = maybe_seen ? base : member_stack_.size(); i < member_stack_.size();
                 ++i) {
                if (tag_stack_[i] == tag && member_stack_[i].first == key) {
                    member_stack_[i].second = std::move(value);
                    return;
                }
            }
        } else {
            // First reached when the object already holds 64 distinct members, which are all
            // indexed at once. From then on each new member adds its own entry below, so the index
            // stays complete.
            if (index.empty())
                for (std::size_t i = base; i < member_stack_.size(); ++i)
                    index.emplace(tag_stack_[i], i);
            auto [first, last] = index.equal_range(tag);
            for (auto it = first; it != last; ++it) {
                if (member_stack_[it->second].first == key) {
                    member_stack_[it->second].second = std::move(value);
                    return;
                }
            }
            // The stack's size before the push is the position the new member is about to take.
            // Positions count from the bottom of the shared stack, not from `base`.
            index.emplace(tag, member_stack_.size());
        }
        member_stack_.emplace_back(std::move(key), std::move(value));
        // Pushed in step with member_stack_, so that one position serves both stacks.
        tag_stack_.push_back(tag);
    }

    Json parse_array(int depth) {
        if (depth > limits_.max_depth) fail("Nesting too deep");
        ++p_;
        const std::size_t base = item_stack_.size();
        skip_space();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return Json(JsonArray{});
        }
        while (true) {
            skip_space();
            // The value is parsed in full before push_back runs, so any nested array has already
            // taken its items off the stack. After a comma this also refuses "[1,]", since a
            // closing bracket starts no value.
            item_stack_.push_back(parse_value(depth));
            skip_space();
            if (p_ == end_) fail("Expecting ',' delimiter");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                break;
            }
            fail("Expecting ',' delimiter");
        }
        // Moves this array's slice into a vector sized from the iterator distance; the resize then
        // removes the emptied items and leaves those of the enclosing arrays.
        JsonArray array(
            std::make_move_iterator(item_stack_.begin() + static_cast<std::ptrdiff_t>(base)),
            std::make_move_iterator(item_stack_.end()));
        item_stack_.resize(base);
        return Json(std::move(array));
    }

    Json parse_number() {
        const char* start = p_;
        if (*p_ == '-') {
            ++p_;
            if (consume_word("Infinity")) return Json(-std::numeric_limits<double>::infinity());
        }
        if (p_ == end_ || !is_digit(*p_)) fail("Expecting value");
        if (*p_ == '0')
            ++p_;
        else
            skip_digits();
        // Either part makes the number fractional, however it reads.
        const bool fraction = skip_fraction();
        const bool exponent = skip_exponent();
        return number_value(start, fraction || exponent);
    }

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    void skip_digits() {
        while (p_ != end_ && is_digit(*p_)) ++p_;
    }

    // A point and its digits; a point without any is not the number's.
    bool skip_fraction() {
        if (p_ == end_ || *p_ != '.' || p_ + 1 == end_ || !is_digit(p_[1])) return false;
        p_ += 2;
        skip_digits();
        return true;
    }

    // An exponent and its digits; an "e" without any is not the number's.
    bool skip_exponent() {
        if (p_ == end_ || (*p_ != 'e' && *p_ != 'E')) return false;
        const char* exp = p_ + 1;
        if (exp != end_ && (*exp == '+' || *exp == '-')) ++exp;
        if (exp == end_ || !is_digit(*exp)) return false;
        p_ = exp;
        skip_digits();
        return true;
    }

    // The number from `start` to here: whole numbers kept whole (beyond 64 bits as their
    // digits), fractional ones as the nearest double.
    Json number_value(const char* start, bool fractional) {
        std::string_view text(start, static_cast<std::size_t>(p_ - start));
        if (!fractional) {
            std::int64_t whole = 0;
            auto res = std::from_chars(start, p_, whole);
            if (res.ec == std::errc() && res.ptr == p_) return Json(whole);
            return Json(BigInt{std::string(text)});
        }
        double d = 0.0;
        auto res = std::from_chars(start, p_, d);
        if (res.ec == std::errc() && res.ptr == p_) return Json(d);
        // Out of range: parse_decimal tells overflow (infinity) from underflow (zero).
        auto value = parse_decimal(text);
        if (!value) fail("Invalid number");
        return Json(*value);
    }

    // Expects the cursor just past the "u" and takes exactly four digits of either case, shifting
    // the earlier ones up by four bits each time: "00e9" builds 0, 0, 0xE, 0xE9.
    std::uint32_t parse_hex4() {
        if (end_ - p_ < 4) fail("Invalid \\uXXXX escape");
        std::uint32_t cp = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *p_++;
            cp <<= 4;
            if (c >= '0' && c <= '9')
                cp |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                cp |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                cp |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                fail("Invalid \\uXXXX escape");
        }
        return cp;
    }

    // Skips printable ASCII other than the quote and the backslash, eight bytes at a time
    // (the standard "has a byte less than n / equal to c" bit tricks).
    void skip_plain_ascii() {
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        while (end_ - p_ >= 8) {
            std::uint64_t x;
            std::memcpy(&x, p_, 8);
            // The exclusive-or turns a byte equal to the wanted character into zero, and
            // subtracting one from zero borrows into its high bit. The `~v` term drops bytes whose
            // high bit was set beforehand.
            auto has_zero = [&](std::uint64_t v) { return (v - ones) & ~v & highs; };
            const std::uint64_t special = has_zero(x ^ (ones * '"')) | has_zero(x ^ (ones * '\\')) |
                                          ((x - ones * 0x20) & ~x & highs) |  // a byte < 0x20
                                          (x & highs);                        // a byte >= 0x80
            // A flag sits in the top bit of its byte, so for the byte at offset 3 the count of
            // trailing zeros is 31, and 31 / 8 gives 3.
            if (special != 0) {
                // The lowest flagged byte is exact (borrows only flag bytes above a true one);
                // on a little-endian machine it is the first byte to stop at.
                if constexpr (std::endian::native == std::endian::little)
                    p_ += std::countr_zero(special) / 8;
                break;
            }
            p_ += 8;
        }
        // Handles the last few bytes, and on a big-endian machine finds the stop within the
        // flagged block. On return the cursor is at the end or on a byte that needs the caller's
        // attention.
        while (p_ != end_) {
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return;
            ++p_;
        }
    }

    std::string parse_string() {
        ++p_;  // opening quote
        // Most strings hold no escape: find the closing quote, then copy once.
        const char* start = p_;
        while (p_ != end_) {
            skip_plain_ascii();
            if (p_ == end_) break;
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') return std::string(start, static_cast<std::size_t>(p_++ - start));
            if (c == '\\' || c < 0x20) break;
            if (c < 0x80) {
                ++p_;
                continue;
            }
            std::size_t len =
                utf8_sequence_length(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
            if (len == 0) fail("Invalid UTF-8 in string");
            p_ += len;
        }
        std::string out(start, static_cast<std::size_t>(p_ - start));
        while (true) {
            const char* run = p_;
            while (p_ != end_) {
                auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_) fail("Unterminated string");
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return out;
            }
            if (c < 0x20) fail("Invalid control character in string");
            if (c >= 0x80) {
                std::size_t len =
                    utf8_sequence_length(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
                if (len == 0) fail("Invalid UTF-8 in string");
                out.append(p_, len);
                p_ += len;
                continue;
            }
            ++p_;  // backslash
            append_escape(out);
        }
    }

    // The escape after a backslash, at p_, as what it stands for.
    void append_escape(std::string& out) {
        if (p_ == end_) fail("Unterminated string");
        const char esc = *p_++;
        if (esc == 'u') {
            append_unicode_escape(out);
            return;
        }
        // Each escape letter and what it stands for, at the same place.
        constexpr std::string_view LETTERS = "\"\\/bfnrt";
        constexpr std::string_view MEANINGS = "\"\\/\b\f\n\r\t";
        const std::size_t at = LETTERS.find(esc);
        if (at == std::string_view::npos) {
            --p_;
            fail("Invalid \\escape");
        }
        out.push_back(MEANINGS[at]);
    }

    // "\uXXXX", and its low half where it is the high half of a surrogate pair.
    void append_unicode_escape(std::string& out) {
        std::uint32_t cp = parse_hex4();
        if (cp >= 0xD800 && cp <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
            const char* save = p_;
            p_ += 2;
            const std::uint32_t low = parse_hex4();
            if (low >= 0xDC00 && low <= 0xDFFF)
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            else
                p_ = save;
        }
        // A lone surrogate is kept in the generalised UTF-8 form so that it is written back as
        // the same escape.
        append_utf8(out, cp);
    }

    // These point into the caller's text, which must stay alive and unchanged while the Reader
    // runs.
    const char* begin_;
    const char* p_;
    const char* end_;
    JsonLimits limits_;
    // Runs over the whole document and is not reset between containers.
    std::size_t values_ = 0;
    // Shared by all open containers: each owns the part from its `base` upwards, and the innermost
    // one is on top. The stacks keep their capacity between containers, so later ones can reuse
    // it.
    std::vector<JsonObject::Member> member_stack_;
    std::vector<std::uint64_t> tag_stack_;
    std::vector<Json> item_stack_;
};

}  // namespace

// A new Reader for each call means that no count or stack carries over from one text to the next.
Json parse_json(std::string_view text, const JsonLimits& limits) {
    return Reader(text, limits).parse_document();
}

}  // namespace nimbrel
