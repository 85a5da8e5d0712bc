#include "config_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "utf8.h"

namespace nimbrel {

namespace fs = std::filesystem;

fs::path home_folder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return fs::current_path();
}

const fs::path DATA_DIR = fs::absolute(home_folder() / ".Nimbrel");
const fs::path CONFIG_PATH = DATA_DIR / CONFIG_FILE_NAME;
const fs::path LOG_PATH = DATA_DIR / LOG_FILE_NAME;

bool ensure_data_dir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return !ec && fs::is_directory(dir, ec);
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
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        consume(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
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
#ifdef _WIN32
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
#else
    return text;
#endif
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
        fs::path temp = path;
        temp += ".tmp";
        std::FILE* file = std::fopen(temp.c_str(), "wb");
        if (file == nullptr) return;
        bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        ok = std::fflush(file) == 0 && ok;
        ok = ::fsync(fileno(file)) == 0 && ok;
        ok = std::fclose(file) == 0 && ok;
        std::error_code ec;
        if (ok) fs::rename(temp, path, ec);
        if (!ok || ec) fs::remove(temp, ec);
    } catch (...) {
        // A failed save is dropped silently; the next save writes the whole object again.
    }
}

}  // namespace nimbrel
