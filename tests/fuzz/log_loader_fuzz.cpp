// SPDX-License-Identifier: GPL-3.0-or-later
// The Logs tab's loader on any bytes: the clean text never depends on where the pieces read
// end, nor on where the file is split between the part read at once and the part read later;
// blocks cover the text exactly and unpack to what was packed; the view's text holds no line end
// but the view's own.
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/log/log_store.h"
#include "foundation/log/log_text.h"
#include "views/log_view_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nimbrel;
    if (size < 2) return 0;
    // The first byte picks the piece length, the second where the tail region starts.
    const std::size_t piece = 1 + data[0] % 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string clean = normalize_log_text(bytes);

    LogTextNormalizer normalizer;
    std::string pieces;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        normalizer.append(bytes.substr(at, piece), pieces);
    normalizer.finish(pieces);
    if (pieces != clean) std::abort();

    const std::size_t region = bytes.empty() ? 0 : data[1] % bytes.size();
    const std::size_t split = region + log_split_point(bytes.substr(region));
    if (split > bytes.size()) std::abort();
    if (normalize_log_text(bytes.substr(0, split)) + normalize_log_text(bytes.substr(split)) !=
        clean)
        std::abort();

    LogPacker packer;
    std::string unpacked;
    for (std::size_t at = 0; at < clean.size();) {
        const std::size_t length =
            next_block_length(std::string_view(clean).substr(at), piece, true);
        if (length == 0 || at + length > clean.size()) std::abort();
        unpacked += packer.unpack(packer.pack(std::string_view(clean).substr(at, length)));
        at += length;
    }
    if (unpacked != clean) std::abort();

    const LogViewText view = log_view_text(clean);
    if (view.text.contains(QChar('\r'))) std::abort();
    // The view's text holds no character the document takes for a break of its own, besides
    // its line ends, and gives back the clean text whole.
    if (view.text.contains(QChar::ParagraphSeparator) ||
        view.text.count(QChar::LineSeparator) + view.text.count(QChar('\n')) !=
            static_cast<qsizetype>(count_lines(clean)))
        std::abort();
    if (clean_text_of_view(view.text, view.stand_ins) != clean) std::abort();
    return 0;
}
