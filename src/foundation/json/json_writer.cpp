// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/json/json.h"
#include "foundation/text/number_text.h"
#include "foundation/text/utf8.h"

namespace nimbrel {

namespace {

// Far beyond anything the reader accepts, yet shallow enough for any thread's stack.
constexpr int WRITER_MAX_DEPTH = 4 * JSON_MAX_DEPTH;

// Both are thrown from deep inside the recursion to abandon the whole write in one step, and the
// two functions at the end turn them into a result. They differ in what survives: after TooDeep
// the text is replaced by a marker, after BeyondBudget the text so far is kept.
struct TooDeep {};
struct BeyondBudget {};

// Recursion runs through write, which checks the limits and lets std::visit pick the write_kind
// overload; the array and object overloads call write again for their children. One instance
// serves for one text, since take and written both move out_ away.
class Writer {
  public:
    // With the default budget the size checks can never be true, so the write is unbounded.
    explicit Writer(KeyOrder order, std::size_t budget = std::numeric_limits<std::size_t>::max())
        : order_(order), budget_(budget) {}

    std::string take(const Json& value) {
        write(value, 0);
        return std::move(out_);
    }

  private:
    void newline(int depth) {
        // Checked here as well as in write, so that an object's long keys and the closing brackets
        // of nested containers also count against the budget.
        if (out_.size() > budget_) throw BeyondBudget{};
        out_.push_back('\n');
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    void write(const Json& value, int depth) {
        // The root has depth 0 and each container adds one, so a value at exactly WRITER_MAX_DEPTH
        // is still written.
        if (depth > WRITER_MAX_DEPTH) throw TooDeep{};
        if (out_.size() > budget_) throw BeyondBudget{};
        std::visit([&](const auto& v) { write_kind(v, depth); }, value.value());
    }

    void write_kind(std::nullptr_t, int) { out_ += "null"; }
    void write_kind(bool b, int) { out_ += b ? "true" : "false"; }
    void write_kind(std::int64_t i, int) { out_ += plain_text(i); }
    // The digits go out unquoted and unchecked, exactly as they are stored.
    void write_kind(const BigInt& b, int) { out_ += b.digits; }
    void write_kind(double d, int) {
        // JSON has no form for these values, so they become bare words that a strict parser
        // rejects.
        if (std::isnan(d))
            out_ += "NaN";
        else if (std::isinf(d))
            out_ += d < 0 ? "-Infinity" : "Infinity";
        else
            out_ += plain_text(d);
    }
    void write_kind(const std::string& s, int) { write_string(s); }

    void write_kind(const JsonArray& array, int depth) {
        if (array.empty()) {
            out_ += "[]";
            return;
        }
        out_.push_back('[');
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i != 0) out_.push_back(',');
            newline(depth + 1);
            write(array[i], depth + 1);
        }
        newline(depth);
        out_.push_back(']');
    }

    void write_kind(const JsonObject& object, int depth) {
        if (object.empty()) {
            out_ += "{}";
            return;
        }
        // Sorting pointers leaves the caller's object untouched and copies no keys or values. The
        // sort is stable, so members with equal keys would keep their relative order.
        std::vector<const JsonObject::Member*> members;
        members.reserve(object.size());
        for (const auto& member : object) members.push_back(&member);
        if (order_ == KeyOrder::Sorted) {
            // std::string compares bytes as unsigned, which is code point order for UTF-8.
            std::stable_sort(members.begin(), members.end(),
                             [](const auto* a, const auto* b) { return a->first < b->first; });
        }
        out_.push_back('{');
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i != 0) out_.push_back(',');
            newline(depth + 1);
            write_string(members[i]->first);
            out_ += ": ";
            write(members[i]->second, depth + 1);
        }
        newline(depth);
        out_.push_back('}');
    }

    void write_escape(std::uint32_t unit) {
        static constexpr char hex[] = "0123456789abcdef";
        out_ += "\\u";
        // Four hex digits, highest first: 0x1f gives "001f". Bits above the low 16 are lost, so a
        // larger code point must be split into surrogates before it gets here.
        for (int shift = 12; shift >= 0; shift -= 4) out_.push_back(hex[(unit >> shift) & 0xF]);
    }

    void write_string(const std::string& s) {
        out_.push_back('"');
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        const auto* end = p + s.size();
        while (p != end) {
            // Printable ASCII is appended as one run. All other bytes are escaped below, DEL and
            // everything from 0x80 up included, so a written string is pure ASCII.
            const auto* run = p;
            while (p != end && *p >= 0x20 && *p < 0x7F && *p != '"' && *p != '\\') ++p;
            out_.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
            if (p == end) break;
            unsigned char c = *p;
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    ++p;
                    continue;
                case '\\':
                    out_ += "\\\\";
                    ++p;
                    continue;
                case '\b':
                    out_ += "\\b";
                    ++p;
                    continue;
                case '\f':
                    out_ += "\\f";
                    ++p;
                    continue;
                case '\n':
                    out_ += "\\n";
                    ++p;
                    continue;
                case '\r':
                    out_ += "\\r";
                    ++p;
                    continue;
                case '\t':
                    out_ += "\\t";
                    ++p;
                    continue;
                default:
                    break;
            }
            // What is left below 0x80 is DEL and the control characters without a short escape.
            if (c < 0x80) {
                write_escape(c);
                ++p;
                continue;
            }
            // Generalised UTF-8: a lone surrogate kept from a reader's escape is written back as
            // the same escape; a stray byte as U+FFFD.
            std::size_t len = 1;
            std::uint32_t cp =
                decode_utf8_lenient(std::string_view(reinterpret_cast<const char*>(p),
                                                     static_cast<std::size_t>(end - p)),
                                    len);
            p += len;
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                cp -= 0x10000;
                write_escape(0xD800 + (cp >> 10));
                write_escape(0xDC00 + (cp & 0x3FF));
            } else {
                write_escape(cp > 0xFFFF ? 0xFFFD : cp);
            }
        }
        out_.push_back('"');
    }

  public:
    // What was written when the budget ran out, at most the budget.
    std::string written() {
        // The budget is checked only between pieces, so the last piece may have gone past it. The
        // cut is by bytes and can fall inside an escape.
        if (out_.size() > budget_) out_.resize(budget_);
        return std::move(out_);
    }

  private:
    KeyOrder order_;
    std::size_t budget_;
    std::string out_;
};

}  // namespace

std::string write_json(const Json& value, KeyOrder order) {
    try {
        return Writer(order).take(value);
    } catch (const TooDeep&) {
        // Nothing the program reads or builds nests this deep; show a marker rather than fail.
        return "<value nested too deeply to show>";
    }
}

BoundedJsonText write_json_within(const Json& value, KeyOrder order, std::size_t max_bytes) {
    // Declared outside the try block so that the partial text is still there for the BeyondBudget
    // handler.
    Writer writer(order, max_bytes);
    try {
        BoundedJsonText whole{writer.take(value), false};
        // Nothing checks the size after the last piece. With max_bytes 10, a root string of 20
        // letters passes the check at size 0 and comes back as 22 bytes, to be cut here.
        if (whole.text.size() <= max_bytes) return whole;
        whole.text.resize(max_bytes);  // a last string that went past it
        whole.cut = true;
        return whole;
    } catch (const TooDeep&) {
        return {"<value nested too deeply to show>", false};
    } catch (const BeyondBudget&) {
        return {writer.written(), true};
    }
}

}  // namespace nimbrel
