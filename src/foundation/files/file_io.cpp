// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files/file_io.h"

#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "foundation/platform/platform.h"

namespace nimbrel {

namespace fs = std::filesystem;

namespace {

// Tries a few random names; a clash with a file already there is the only reason to go on.
std::string write_temp_beside(const fs::path& path, std::string_view bytes,
                              std::optional<unsigned> mode, fs::path& temp) {
    std::random_device seed;
    std::mt19937_64 pick(seed());
    std::string failure;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Built piece by piece: GCC 12 warns wrongly about a concatenated temporary here.
        temp = path;
        temp += ".";
        temp += std::to_string(pick() % 1000000000);
        temp += ".tmp";
        failure = platform::write_file_durably(temp, bytes, true, mode);
        if (failure != platform::ALREADY_EXISTS) return failure;
    }
    return failure;
}

// Where a chain of symbolic links ends (the path itself when it is none), so that a file kept
// elsewhere and linked into place is written where it lives and the link stays. Read by hand
// to find the folder the file is written in; each link is followed only where the kernel would.
fs::path final_target(fs::path path) {
    std::error_code ec;
    // As many links as the system itself follows before it gives up on a loop.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)) &&
                       platform::may_follow_link(path);
         ++hops) {
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

}  // namespace

std::string replace_file(const fs::path& path, std::string_view bytes, const fs::path& temp,
                         Links links, NewFile new_file) {
    if (path.empty() || !path.has_filename()) return "No such file or directory";
    try {
        const fs::path target = links == Links::Follow ? final_target(path) : path;
        // A file replaced keeps who may read it; a new one gets what new files get.
        std::error_code ec;
        std::optional<unsigned> mode;
        if (new_file == NewFile::Private) mode = 0600;
        const fs::file_status status = fs::symlink_status(target, ec);
        if (!ec && fs::is_regular_file(status))
            mode = static_cast<unsigned>(status.permissions() & fs::perms::mask);
        fs::path written = temp;
        std::string failure = written.empty()
                                  ? write_temp_beside(target, bytes, mode, written)
                                  : platform::write_file_durably(written, bytes, false, mode);
        if (failure == platform::ALREADY_EXISTS) return failure;  // no file of ours was made
        if (failure.empty()) {
            fs::rename(written, target, ec);
            if (!ec) {
                platform::sync_folder(target.parent_path());
                return {};
            }
        }
        // A temporary file that did not become the target goes, whole or not.
        std::error_code ignored;
        fs::remove(written, ignored);
        return failure.empty() ? ec.message() : failure;
    } catch (const std::exception& e) {
        return e.what();
    }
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

}  // namespace nimbrel
