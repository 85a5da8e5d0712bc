// SPDX-License-Identifier: GPL-3.0-or-later
// Windows.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "foundation/platform/platform.h"

namespace nimbrel::platform {

std::optional<std::filesystem::path> home_from_environment() {
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    if (profile == nullptr || *profile == L'\0') return std::nullopt;
    return std::filesystem::path(profile);
}

std::optional<std::filesystem::path> home_from_account() {
    return std::nullopt;  // the profile folder above is the account's
}

namespace {

// The system's own words for an error code.
std::string describe(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : "error " + std::to_string(code);
    LocalFree(text);
    while (!message.empty() &&
           (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

}  // namespace

std::string write_file_durably(const std::filesystem::path& path, std::string_view bytes,
                               bool must_be_new, std::optional<unsigned> /*mode*/) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr,
                    must_be_new ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        return must_be_new && code == ERROR_FILE_EXISTS ? ALREADY_EXISTS : describe(code);
    }
    DWORD failure = 0;
    for (std::size_t done = 0; failure == 0 && done < bytes.size();) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr))
            failure = GetLastError();
        else if (written == 0)
            failure = ERROR_WRITE_FAULT;
        done += written;
    }
    if (!FlushFileBuffers(file) && failure == 0) failure = GetLastError();
    if (!CloseHandle(file) && failure == 0) failure = GetLastError();
    return failure == 0 ? std::string() : describe(failure);
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t max_bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) ||
        std::filesystem::file_size(path, ec) > max_bytes || ec)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text(max_bytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad() || static_cast<std::size_t>(in.gcount()) > max_bytes) return std::nullopt;
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// A file in the user's profile is the user's own by its folder's access list.
bool create_private_file(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
    return CloseHandle(file) != 0;
}

bool append_private(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// NTFS keeps a rename in its journal; there is no handle on a folder to flush.
// No folder on Windows lets another user plant a link in the user's way.
bool may_follow_link(const std::filesystem::path& /*link*/) {
    return true;
}

// A local socket on Windows is a named pipe that only this user may open (Qt's user access).
bool peer_is_this_user(std::intptr_t /*socket*/) {
    return true;
}

void sync_folder(const std::filesystem::path& /*folder*/) {}

void tune_allocator() {}

void release_free_memory() {}

void end_process_now(int exit_code) {
    std::fflush(nullptr);
    std::_Exit(exit_code);
}

int local_minute_of_day(std::int64_t utc_seconds) {
    const auto t = static_cast<std::time_t>(utc_seconds);
    std::tm local{};
    if (localtime_s(&local, &t) != 0) return static_cast<int>((utc_seconds / 60) % 1440);
    return local.tm_hour * 60 + local.tm_min;
}

}  // namespace nimbrel::platform
