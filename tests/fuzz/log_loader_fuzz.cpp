// The Logs tab's loader on any bytes, cut into chunks anywhere: the text never depends on where
// the chunks end, and holds no line end but the view's own.
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "views/log_view_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nimbrel;
    if (size == 0) return 0;
    // The first byte picks the chunk length, so the chunk ends fall anywhere.
    const std::size_t chunk = 1 + data[0] % 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    LogViewTextBuilder builder(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        builder.append(bytes.substr(at, chunk));
    const QString chunked = builder.finish();
    if (chunked != log_file_to_view_text(bytes)) std::abort();
    if (chunked.contains(QChar('\r'))) std::abort();
    return 0;
}
