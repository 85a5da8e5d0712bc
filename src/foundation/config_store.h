#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"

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

// A file of the data folder; empty (a path no file operation accepts) when there is no folder,
// so that nothing lands in the working folder instead.
std::filesystem::path data_file(const std::filesystem::path& dir, const char* name);

// Creates the folder and its parents, and removes the temporary file of a configuration save
// that was cut short. Returns false when the folder cannot be made; the program then runs on
// and every file operation in the folder fails quietly on its own.
bool ensure_data_dir(const std::filesystem::path& dir = DATA_DIR);

// The configuration object; empty when the file is missing, unreadable, not UTF-8, not JSON or
// not a JSON object. Never throws.
JsonObject load_config(const std::filesystem::path& path = CONFIG_PATH);

// The configuration object that a file with these bytes holds (the rules of load_config).
JsonObject config_from_bytes(std::string_view bytes);

// The ending that save_config adds to the configuration's path for its temporary file.
inline constexpr const char* SAVE_TEMP_SUFFIX = ".tmp";

// Writes the object in held order, atomically (temporary file, flush to disk, rename), so a
// crash or a full disk never damages the file already there. Fails silently.
void save_config(const JsonObject& cfg, const std::filesystem::path& path = CONFIG_PATH);

// Reads a whole file into memory; nullopt when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Reads a file in pieces of 1 MiB, handing each to `consume`; false when it cannot be read.
bool read_file_chunks(const std::filesystem::path& path,
                      const std::function<void(std::string_view)>& consume);

// The file's size, or 0 when it cannot be told.
std::size_t file_size_or_zero(const std::filesystem::path& path);

// Replaces line feeds with the platform's text line end.
std::string to_platform_line_ends(std::string text);

}  // namespace nimbrel
