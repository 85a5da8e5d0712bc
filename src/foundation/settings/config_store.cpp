// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/settings/config_store.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "foundation/platform/platform.h"
#include "foundation/text/utf8.h"

namespace nimbrel {

namespace fs = std::filesystem;

// Finds the data folder, and loads and saves the configuration in it. The paths are computed once
// at load time from the home folder; without one they stay empty, and ensure_data_dir and
// save_config test for that before they touch the disk. Loading turns a failure into an empty
// object, and saving turns one into a text, so trouble with a file does not reach the caller as an
// exception.
std::optional<fs::path> home_folder_from(const std::optional<fs::path>& from_environment,
                                         const std::optional<fs::path>& from_account) {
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

// Runs while the program's static objects are built, where no caller could catch an exception and
// one that escaped would end the program.
fs::path data_dir_at_load() noexcept {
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

// The order of these three matters: objects of one file are initialized from top to bottom, and
// both paths below are built from DATA_DIR.
const fs::path DATA_DIR = data_dir_at_load();
const fs::path CONFIG_PATH = data_file(DATA_DIR, CONFIG_FILE_NAME);
const fs::path LOG_PATH = data_file(DATA_DIR, LOG_FILE_NAME);

namespace {

// "{name}.tmp" (how saves were once named) or "{name}.{digits}.tmp", for a file we save whole.
bool is_save_temp_name(const std::string& file) {
    for (const char* saved : {CONFIG_FILE_NAME, NOTIFIED_FILE_NAME}) {
        const std::string stem = std::string(saved) + ".";
        // The 3 is the length of "tmp"; the size test keeps the compare and the substr below
        // within the name.
        if (file.size() < stem.size() + 3 || file.compare(0, stem.size(), stem) != 0) continue;
        if (file.compare(file.size() - 3, 3, "tmp") != 0) continue;
        // For "config.json.123.tmp" this is "123.", for "config.json.tmp" it is empty.
        const std::string middle = file.substr(stem.size(), file.size() - stem.size() - 3);
        if (middle.empty()) return true;
        // The first character that is no digit must be the closing dot: "123." passes, "12a." and
        // a lone "." do not.
        if (middle.back() == '.' && middle.size() > 1 &&
            middle.find_first_not_of("0123456789") == middle.size() - 1)
            return true;
    }
    return false;
}

}  // namespace

void remove_stale_save_temps(const fs::path& dir, fs::file_time_type older_than) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!is_save_temp_name(it->path().filename().string())) continue;
        // Kept apart from `ec`, which ends the loop: trouble with one file must not stop the
        // others from being looked at.
        std::error_code ignored;
        if (it->last_write_time(ignored) < older_than) fs::remove(it->path(), ignored);
    }
}

bool ensure_data_dir(const fs::path& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    // The place watched and the whole log are the user's own: a folder made here is private.
    // One that is there already keeps the mode its user gave it.
    if (fs::create_directories(dir, ec) && !ec)
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    // A new folder whose mode could not be set counts as a failure too, as `ec` then still holds
    // that error.
    if (ec || !fs::is_directory(dir, ec)) return false;
    remove_stale_save_temps(dir, fs::file_time_type::clock::now() - SAVE_TEMP_STALE_AFTER);
    return true;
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
        // A link to a device or a pipe, or a file of any size, is as unreadable as a missing one:
        // nothing here reads past a settings file's size or waits on an open.
        const std::optional<std::string> text = platform::read_regular_file(path, CONFIG_MAX_BYTES);
        return text ? config_from_bytes(*text) : JsonObject{};
    } catch (...) {
        return {};
    }
}

std::string save_config(const JsonObject& cfg, const fs::path& path) {
    try {
        if (path.empty()) return "No such file or directory";
        return replace_file(path, to_platform_line_ends(write_json(Json(cfg), KeyOrder::Held)), {},
                            Links::Follow, NewFile::Private);
    } catch (const std::exception& e) {
        // A failed save is dropped; the next save writes the whole object again.
        return e.what();
    }
}

}  // namespace nimbrel
