#include "log_view_text.h"

#include <algorithm>
#include <utility>

#include "foundation/file_io.h"
#include "foundation/utf8.h"

namespace nimbrel {

LogViewTextBuilder::LogViewTextBuilder(std::size_t expected_bytes)
    : text_(static_cast<qsizetype>(expected_bytes), Qt::Uninitialized) {}

void LogViewTextBuilder::append(std::string_view bytes) {
    // First complete what the previous chunk cut: a multi-byte sequence, or a CR whose LF
    // may come now. Each round takes at least one byte, and stops once nothing is pending.
    while (!pending_.empty() && !bytes.empty()) {
        std::string head = std::exchange(pending_, {});
        const std::size_t wanted =
            head == "\r" ? 1
                         : utf8_claimed_length(static_cast<unsigned char>(head[0])) - head.size();
        const std::size_t taken = std::min(wanted, bytes.size());
        head.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        decode(head, false);
    }
    decode(bytes, false);
}

QString LogViewTextBuilder::finish() {
    std::string rest;
    rest.swap(pending_);
    decode(rest, true);
    auto* const first = reinterpret_cast<char16_t*>(text_.data());
    // The last line always closes its paragraph, so lines logged later start a new one.
    if (used_ > 0 && first[used_ - 1] == QChar::LineSeparator) first[used_ - 1] = u'\n';
    text_.truncate(used_);
    return std::move(text_);
}

void LogViewTextBuilder::end_line() {
    auto* out = reinterpret_cast<char16_t*>(text_.data()) + used_++;
    if (++lines_in_paragraph_ == LOG_LINES_PER_PARAGRAPH) {
        *out = u'\n';
        lines_in_paragraph_ = 0;
    } else {
        *out = QChar::LineSeparator;
    }
}

void LogViewTextBuilder::decode(std::string_view bytes, bool last) {
    // Every byte gives at most one UTF-16 unit; a four-byte sequence gives two.
    const auto needed = used_ + static_cast<qsizetype>(bytes.size());
    if (needed > text_.size()) text_.resize(std::max(needed, text_.size() * 2));
    char16_t* out = reinterpret_cast<char16_t*>(text_.data()) + used_;

    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // A run of plain ASCII is widened in a loop the compiler can vectorise.
        std::size_t run_end = i;
        while (run_end < size && in[run_end] < 0x80 && in[run_end] != '\n' && in[run_end] != '\r')
            ++run_end;
        for (; i < run_end; ++i) *out++ = in[i];
        if (i == size) break;

        const unsigned char c = in[i];
        if (c == '\r' && i + 1 == size && !last) {
            pending_.assign(1, '\r');  // a LF may follow in the next chunk
            break;
        }
        if (c == '\n' || c == '\r') {
            used_ = out - reinterpret_cast<char16_t*>(text_.data());
            end_line();
            ++out;
            i += (c == '\r' && i + 1 < size && in[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (!last && i + utf8_claimed_length(c) > size) {
            pending_.assign(bytes.substr(i));  // cut by the chunk's end
            break;
        }
        const std::size_t len = utf8_sequence_length(bytes.substr(i));
        if (len == 0) {
            ++i;  // not UTF-8: dropped
            continue;
        }
        const char32_t cp = decode_utf8(bytes.substr(i), len);
        if (QChar::requiresSurrogates(cp)) {
            *out++ = QChar::highSurrogate(cp);
            *out++ = QChar::lowSurrogate(cp);
        } else {
            *out++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    used_ = out - reinterpret_cast<char16_t*>(text_.data());
}

std::optional<QString> read_log_for_view(const std::filesystem::path& path) {
    LogViewTextBuilder builder(file_size_or_zero(path));
    // Decoded chunk by chunk, so the file's bytes are never all in memory beside the text.
    if (!read_file_chunks(path, [&builder](std::string_view chunk) { builder.append(chunk); }))
        return std::nullopt;
    return builder.finish();
}

QString log_file_to_view_text(std::string_view bytes) {
    LogViewTextBuilder builder(bytes.size());
    builder.append(bytes);
    return builder.finish();
}

QString view_text_with_line_feeds(QString raw) {
    raw.replace(QChar::ParagraphSeparator, QChar('\n'));
    raw.replace(QChar::LineSeparator, QChar('\n'));
    return raw;
}

}  // namespace nimbrel
