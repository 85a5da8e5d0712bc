// Windows.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform.h"

namespace nimbrel::platform {

// Puts home lookup, durable file writing and process exit on the Windows API. The home folder
// comes from USERPROFILE alone, and the account lookup gives none. The file writer folds the
// result of each step into one bool, so its caller learns whether it failed but not why.
std::optional<std::filesystem::path> home_from_environment() {
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    if (profile == nullptr || *profile == L'\0') return std::nullopt;
    return std::filesystem::path(profile);
}

std::optional<std::filesystem::path> home_from_account() {
    return std::nullopt;  // the profile folder above is the account's
}

bool write_file_durably(const std::filesystem::path& path, std::string_view bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so 3 GiB goes out as three chunks of 1 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written > 0;
        done += written;
    }
    // The call stands left of && so that it runs even after a failed write; the same order below
    // makes sure the handle is closed.
    ok = FlushFileBuffers(file) && ok;
    return CloseHandle(file) && ok;
}

void release_free_memory() {}

void end_process_now(int exit_code) {
    std::fflush(nullptr);
    std::_Exit(exit_code);
}

}  // namespace nimbrel::platform
