/*
 * Finds the program's data folder under the user's home and loads and saves the JSON configuration
 * there, with the file helpers this needs. The paths are fixed while the program loads, and an
 * empty path stands for "no folder" all the way through. Errors come back as empty or false
 * results: loading falls back to an empty object, and a save that fails leaves the previous file
 * in place.
 */
#include "config_store.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform.h"
#include "utf8.h"

namespace nimbrel {

namespace fs = std::filesystem;

std::optional<fs::path> home_folder_from(const std::optional<fs::path>& from_environment,
                                         const std::optional<fs::path>& from_account) {
    // The environment wins, but a relative path there is passed over in favour of the account's.
    for (const auto* candidate : {&from_environment, &from_account})
        if (*candidate && candidate->value().is_absolute()) return *candidate;
    return std::nullopt;
}

std::optional<fs::path> home_folder() {
    try {
        return home_folder_from(platform::home_from_environment(), platform::home_from_account());
    } catch (...) {
        return std::nullopt;
    }
}

namespace {

fs::path data_dir_at_load() noexcept {
    // home_folder catches its own exceptions, but joining the path can still throw, and an
    // exception leaving a noexcept function ends the program.
    try {
        if (std::optional<fs::path> home = home_folder()) return *home / ".Nimbrel";
    } catch (...) {
    }
    return {};
}

}  // namespace

fs::path data_file(const fs::path& dir, const char* name) {
    return dir.empty() ? fs::path() : dir / name;
}

// These three must stay in this order: constants in one file are initialised from top to bottom,
// and the two below are built from DATA_DIR.
const fs::path DATA_DIR = data_dir_at_load();
const fs::path CONFIG_PATH = data_file(DATA_DIR, CONFIG_FILE_NAME);
const fs::path LOG_PATH = data_file(DATA_DIR, LOG_FILE_NAME);

bool ensure_data_dir(const fs::path& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The return value of create_directories is no guide, as it is false for a folder that already
    // exists.
    if (ec || !fs::is_directory(dir, ec)) return false;
    // The outcome is ignored because usually there is no leftover file to remove.
    fs::remove(dir / (std::string(CONFIG_FILE_NAME) + SAVE_TEMP_SUFFIX), ec);
    return true;
}

std::size_t file_size_or_zero(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<std::size_t>(size);
}

bool read_file_chunks(const fs::path& path, const std::function<void(std::string_view)>& consume) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> chunk(std::size_t{1} << 20);
    // The last, short read fails but still delivers bytes, hence the gcount test. A file of 2.5
    // MiB arrives as 1, 1 and 0.5 MiB.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        consume(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    // Reaching the end also sets the stream's fail state, so only bad() marks a real read error.
    // By then `consume` may already have had some pieces.
    return !in.bad();
}

std::optional<std::string> read_file(const fs::path& path) {
    std::string data;
    data.reserve(file_size_or_zero(path));
    if (!read_file_chunks(path, [&data](std::string_view chunk) { data.append(chunk); }))
        return std::nullopt;
    return data;
}

std::string to_platform_line_ends(std::string text) {
    if (platform::TEXT_LINE_END == "\n") return text;
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += platform::TEXT_LINE_END;
        else
            out.push_back(c);
    }
    return out;
}

JsonObject config_from_bytes(std::string_view bytes) {
    try {
        if (!is_valid_utf8(bytes)) return {};
        Json value = parse_json(bytes);
        if (!value.is_object()) return {};
        return std::move(value.as_object());
    } catch (...) {
        return {};
    }
}

JsonObject load_config(const fs::path& path) {
    try {
        const std::optional<std::string> text = read_file(path);
        return text ? config_from_bytes(*text) : JsonObject{};
    } catch (...) {
        return {};
    }
}

void save_config(const JsonObject& cfg, const fs::path& path) {
    try {
        std::string text = to_platform_line_ends(write_json(Json(cfg), KeyOrder::Held));
        if (path.empty()) return;
        // The temporary file sits in the same folder as its target, so the rename stays within one
        // file system and swaps the file whole.
        fs::path temp = path;
        temp += SAVE_TEMP_SUFFIX;
        const bool ok = platform::write_file_durably(temp, text);
        std::error_code ec;
        if (ok) fs::rename(temp, path, ec);
        if (!ok || ec) fs::remove(temp, ec);
    } catch (...) {
        // A failed save is dropped silently; the next save writes the whole object again.
    }
}

}  // namespace nimbrel
