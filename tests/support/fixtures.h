// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geo/country_atlas.h"

namespace nimbrel::testing {

// The bytes of one of the real service answers kept beside the project.
std::string fixture(const std::string& name);
std::filesystem::path fixture_path(const std::string& name);

// The countries' land the program ships, read once for every test of a run.
std::shared_ptr<const LazyCountryAtlas> shipped_countries();

// The bytes in the gzip format, as a server sends them with "Content-Encoding: gzip".
std::string gzip(const std::string& bytes);

// The names in a folder, sorted.
std::vector<std::string> folder_entries(const std::filesystem::path& dir);

// Writes bytes to a file, replacing it.
void write_bytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace nimbrel::testing
