#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "json.h"

namespace nimbrel {

// The user's home folder as the platform reports it ($HOME, else the password database).
std::filesystem::path home_folder();

// Computed once when the program loads; absolute.
extern const std::filesystem::path DATA_DIR;
extern const std::filesystem::path CONFIG_PATH;
extern const std::filesystem::path LOG_PATH;

inline constexpr const char* CONFIG_FILE_NAME = "config.json";
inline constexpr const char* LOG_FILE_NAME = "nimbrel.log";

// Creates the folder and its parents. Returns false when that fails; the program then runs on
// and every file operation in the folder fails quietly on its own.
bool ensure_data_dir(const std::filesystem::path& dir = DATA_DIR);

// The configuration object; empty when the file is missing, unreadable, not UTF-8, not JSON or
// not a JSON object. Never throws.
JsonObject load_config(const std::filesystem::path& path = CONFIG_PATH);

// The configuration object that a file with these bytes holds (the rules of load_config).
JsonObject config_from_bytes(std::string_view bytes);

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
