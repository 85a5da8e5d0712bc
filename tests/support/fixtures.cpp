#include "fixtures.h"

#include <fstream>
#include <stdexcept>

#include "foundation/config_store.h"

namespace nimbrel::testing {

std::filesystem::path fixture_path(const std::string& name) {
    return std::filesystem::path(NIMBREL_FIXTURES_DIR) / name;
}

std::string fixture(const std::string& name) {
    auto bytes = read_file(fixture_path(name));
    if (!bytes) throw std::runtime_error("missing fixture " + fixture_path(name).string());
    return *bytes;
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace nimbrel::testing
