// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "foundation/settings/config_store.h"

namespace nimbrel::testing {

// Supplies tests with input bytes and small file helpers. Named fixtures are resolved under a
// directory fixed at compile time and read whole; a missing one throws, so a test stops at the
// cause instead of running on empty data. The country atlas is shared between calls, while the
// other helpers keep no state.
std::filesystem::path fixture_path(const std::string& name) {
    return std::filesystem::path(NIMBREL_FIXTURES_DIR) / name;
}

std::string fixture(const std::string& name) {
    auto bytes = read_file(fixture_path(name));
    if (!bytes) throw std::runtime_error("missing fixture " + fixture_path(name).string());
    return *bytes;
}

// The function-local static is built on the first call, and later calls return the same pointer.
std::shared_ptr<const LazyCountryAtlas> shipped_countries() {
    static const auto atlas = std::make_shared<const LazyCountryAtlas>([] {
        auto bytes = read_file(NIMBREL_COUNTRIES_FILE);
        if (!bytes) throw std::runtime_error("missing " + std::string(NIMBREL_COUNTRIES_FILE));
        return std::move(*bytes);
    });
    return atlas;
}

std::string gzip(const std::string& bytes) {
    z_stream stream{};
    // 15 window bits, plus 16 for the gzip wrapper instead of the zlib one.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound gives the worst-case size, so a single Z_FINISH call can take all the input and
    // end with Z_STREAM_END.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Ends the stream before the result is checked, so the throw below does not leak zlib's state.
    deflateEnd(&stream);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> folder_entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // directory_iterator yields entries in no specified order; sorting lets a test compare against
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace nimbrel::testing
