// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// The secrets of the channels (an ntfy token, a web hook's secret) where no secret store of the
// desktop answers: a file of their own in the data folder, for this user alone (POSIX 0600),
// never in the configuration, the snapshot or the log.
class SecretFile {
  public:
    explicit SecretFile(std::filesystem::path file) : file_(std::move(file)) {}

    // The secret of that name; none when there is none or the file cannot be read.
    std::optional<std::string> read(std::string_view name) const;
    // Keeps it (an empty value forgets it); the system's words on a failure, empty on success.
    std::string write(std::string_view name, const std::string& value) const;

  private:
    std::filesystem::path file_;
};

// "••••••1234": a secret as a field shows it, its last four characters alone told.
std::string masked(std::string_view secret);

}  // namespace nimbrel
