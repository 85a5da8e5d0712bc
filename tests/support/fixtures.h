#pragma once

#include <filesystem>
#include <string>

namespace nimbrel::testing {

// The bytes of one of the real service answers kept beside the project.
std::string fixture(const std::string& name);
std::filesystem::path fixture_path(const std::string& name);

// The bytes in the gzip format, as a server sends them with "Content-Encoding: gzip".
std::string gzip(const std::string& bytes);

// Writes bytes to a file, replacing it.
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace nimbrel::testing
