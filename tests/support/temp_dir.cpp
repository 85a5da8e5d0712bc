// SPDX-License-Identifier: GPL-3.0-or-later
#include "temp_dir.h"

#include <stdlib.h>

#include <string>
#include <system_error>

namespace nimbrel::testing {

// Creates a uniquely named directory and removes it with its contents on destruction; mkdtemp
// writes the final name into `pattern` itself.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category());
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Removing entries needs write permission on their directory, which a test may have taken
    // away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace nimbrel::testing
