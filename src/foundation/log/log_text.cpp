// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/log/log_text.h"

#include <algorithm>
#include <utility>

#include "foundation/text/utf8.h"

namespace nimbrel {

void LogTextNormalizer::append(std::string_view bytes, std::string& out) {
    // First complete what the previous piece cut: a multi-byte sequence, or a CR whose LF may
    // come now. Each round takes at least one byte, and stops once nothing is pending.
    while (!pending_.empty() && !bytes.empty()) {
        std::string head = std::exchange(pending_, {});
        const std::size_t wanted =
            head == "\r" ? 1
                         : utf8_claimed_length(static_cast<unsigned char>(head[0])) - head.size();
        const std::size_t taken = std::min(wanted, bytes.size());
        head.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        decode(head, false, out);
    }
    decode(bytes, false, out);
}

void LogTextNormalizer::finish(std::string& out) {
    decode(std::exchange(pending_, {}), true, out);
}

void LogTextNormalizer::decode(std::string_view bytes, bool last, std::string& out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Plain ASCII, line feeds included, is copied as one run.
        std::size_t run_end = i;
        while (run_end < size && in[run_end] < 0x80 && in[run_end] != '\r') ++run_end;
        out.append(bytes.substr(i, run_end - i));
        i = run_end;
        if (i == size) break;

        const unsigned char c = in[i];
        if (c == '\r') {
            if (i + 1 == size && !last) {
                pending_.assign(1, '\r');  // a LF may follow in the next piece
                break;
            }
            out.push_back('\n');
            i += (i + 1 < size && in[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (!last && i + utf8_claimed_length(c) > size) {
            pending_.assign(bytes.substr(i));  // cut by the piece's end
            break;
        }
        const std::size_t len = utf8_sequence_length(bytes.substr(i));
        if (len == 0) {
            ++i;  // not UTF-8: dropped
            continue;
        }
        out.append(bytes.substr(i, len));
        i += len;
    }
}

std::string normalize_log_text(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    LogTextNormalizer normalizer;
    normalizer.append(bytes, out);
    normalizer.finish(out);
    return out;
}

std::size_t log_split_point(std::string_view region) {
    for (std::size_t i = 0; i < region.size(); ++i) {
        if (region[i] == '\n') return i + 1;
        // A CR ends its line unless a LF follows; at the region's end that is not known yet.
        if (region[i] == '\r' && i + 1 < region.size())
            return region[i + 1] == '\n' ? i + 2 : i + 1;
    }
    // No line end: the first byte that no earlier byte can claim as part of its character.
    for (std::size_t i = 0; i < region.size(); ++i)
        if ((static_cast<unsigned char>(region[i]) & 0xC0) != 0x80) return i;
    return region.size();
}

std::size_t count_lines(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string one_line_message(std::string_view message) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(message.size());
    for (std::size_t at = 0; at < message.size();) {
        const auto byte = static_cast<unsigned char>(message[at]);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
            ++at;
            continue;
        }
        std::size_t length = 1;
        const char32_t c = byte < 0x80 ? byte : decode_utf8_lenient(message.substr(at), length);
        if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 0xF];
        } else {
            out.append(message.substr(at, length));
        }
        at += length;
    }
    return out;
}

}  // namespace nimbrel
