// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/files/file_io.h"
#include "foundation/json/json.h"

namespace nimbrel {

// The home folder as the environment names it, else as the user's account records it; none
// when neither is an absolute folder (a relative one would put the data folder wherever the
// program was started). Never throws.
std::optional<std::filesystem::path> home_folder_from(
    const std::optional<std::filesystem::path>& from_environment,
    const std::optional<std::filesystem::path>& from_account);
// The user's home folder as the platform reports it.
std::optional<std::filesystem::path> home_folder();

// Computed once when the program loads, without throwing. Empty when there is no home folder:
// then the program has no data folder, and every file operation in it fails quietly.
extern const std::filesystem::path DATA_DIR;
extern const std::filesystem::path CONFIG_PATH;
extern const std::filesystem::path LOG_PATH;

inline constexpr const char* CONFIG_FILE_NAME = "config.json";
inline constexpr const char* LOG_FILE_NAME = "nimbrel.log";
// What the desktop notifications have told already; not a setting, so not in the configuration.
inline constexpr const char* NOTIFIED_FILE_NAME = "notified.json";
// The channels' secrets, for this user alone; made only once one is given.
inline constexpr const char* SECRETS_FILE_NAME = "secrets.json";

// A file of the data folder; empty (a path no file operation accepts) when there is no folder,
// so that nothing lands in the working folder instead.
std::filesystem::path data_file(const std::filesystem::path& dir, const char* name);

// Creates the folder and its parents, the folder itself private to the user (mode 0700; one
// already there keeps its mode), and removes the temporary files of saves that were cut short.
// Returns false when the folder cannot be made; the program then runs on and every file operation
// in the folder fails quietly on its own.
bool ensure_data_dir(const std::filesystem::path& dir = DATA_DIR);

// A save takes milliseconds: a temporary file this old was left by a save that was cut short,
// and one younger may belong to a save still under way.
inline constexpr std::chrono::minutes SAVE_TEMP_STALE_AFTER{1};
// Removes the temporary files of configuration and notification saves last written before
// `older_than`.
void remove_stale_save_temps(const std::filesystem::path& dir,
                             std::filesystem::file_time_type older_than);

// A settings file is a few kilobytes; one larger than this is no settings file of ours.
inline constexpr std::size_t CONFIG_MAX_BYTES = std::size_t{4} << 20;

// The configuration object; empty when the file is missing, not a regular file, larger than
// CONFIG_MAX_BYTES, unreadable, not UTF-8, not JSON or not a JSON object. Never throws.
JsonObject load_config(const std::filesystem::path& path = CONFIG_PATH);

// The configuration object that a file with these bytes holds (the rules of load_config).
JsonObject config_from_bytes(std::string_view bytes);

// Writes the object in held order with replace_file (a new file private to the user), through a
// temporary file of its own, so a crash, a full disk or another writer never damages the file
// already there. Returns the failure's description, empty on success; the program itself drops it
// silently.
std::string save_config(const JsonObject& cfg, const std::filesystem::path& path = CONFIG_PATH);

}  // namespace nimbrel
