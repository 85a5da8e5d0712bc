// SPDX-License-Identifier: GPL-3.0-or-later
// Linux, macOS and the other POSIX systems.
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "foundation/platform/platform.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NIMBREL_SANITIZED_MALLOC
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NIMBREL_SANITIZED_MALLOC
#endif
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nimbrel::platform {

// Puts the platform layer on POSIX calls: finding the home folder, writing files through to disk,
// judging links and socket peers, and ending the process. The home folder has two independent
// sources, the HOME variable and the account database; both give none for a missing or empty
// value, so a caller can try one after the other. The file writer reports through its returned
// string, empty meaning success, while sync_folder is best effort and returns nothing.
std::optional<std::filesystem::path> home_from_environment() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::nullopt;
    return std::filesystem::path(home);
}

std::optional<std::filesystem::path> home_from_account() {
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || *entry->pw_dir == '\0') return std::nullopt;
    return std::filesystem::path(entry->pw_dir);
}

std::string write_file_durably(const std::filesystem::path& path, std::string_view bytes,
                               bool must_be_new, std::optional<unsigned> mode) {
    // O_EXCL makes open fail with EEXIST when the path is taken, which becomes ALREADY_EXISTS
    // below. Without it O_TRUNC empties an existing file at once, before any new byte is written.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (must_be_new ? O_EXCL : O_TRUNC);
    // Created no wider than asked (the umask may narrow it further), then set to the exact bits.
    const int fd = ::open(path.c_str(), flags, mode ? static_cast<mode_t>(*mode & 0600) : 0666);
    if (fd < 0) return errno == EEXIST && must_be_new ? ALREADY_EXISTS : std::strerror(errno);
    // Holds the first errno met. Later steps still run, so the descriptor is closed on every path,
    // but they record their own error only while this is 0.
    int failure = 0;
    if (mode && ::fchmod(fd, static_cast<mode_t>(*mode)) != 0) failure = errno;
    // write may take fewer bytes than offered: if 4 of 10 are taken, the next turn offers 6 from
    // offset 4. EINTR retries without counting anything, and a return of 0 becomes EIO so the loop
    // cannot spin.
    for (std::size_t done = 0; failure == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failure = n < 0 ? errno : EIO;
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 && failure == 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    return failure == 0 ? std::string() : std::strerror(failure);
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t max_bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::optional<std::string> text;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uintmax_t>(status.st_size) <= max_bytes) {
        text.emplace();
        // One byte past the limit tells a file that grew since it was measured.
        std::string chunk(std::min<std::size_t>(max_bytes + 1, 1 << 16), '\0');
        for (;;) {
            const ssize_t n = ::read(fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || text->size() + static_cast<std::size_t>(n) > max_bytes) {
                text.reset();
                break;
            }
            if (n == 0) break;
            text->append(chunk.data(), static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return text;
}

bool create_private_file(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return ::close(fd) == 0;
    return errno == EEXIST;
}

bool append_private(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool whole = true;
    for (std::size_t done = 0; whole && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        whole = n > 0;
        if (whole) done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && whole;
}

bool may_follow_link(const std::filesystem::path& link) {
    struct stat link_status {};
    // Only links are judged here: an ordinary file, or a path lstat cannot examine, passes.
    if (lstat(link.c_str(), &link_status) != 0 || !S_ISLNK(link_status.st_mode)) return true;
    const std::filesystem::path folder = link.has_parent_path() ? link.parent_path() : ".";
    struct stat folder_status {};
    if (stat(folder.c_str(), &folder_status) != 0) return false;
    // Mode 1777 counts as shared, since any user can add entries there; a link in it must belong
    // to the effective user or to the folder's owner. In a 0755 folder the link passes whoever
    // owns it.
    const bool shared = (folder_status.st_mode & S_ISVTX) && (folder_status.st_mode & S_IWOTH);
    return !shared || link_status.st_uid == geteuid() || link_status.st_uid == folder_status.st_uid;
}

bool peer_is_this_user(std::intptr_t socket) {
    const int fd = static_cast<int>(socket);
#if defined(SO_PEERCRED)
    struct ucred peer {};
    socklen_t size = sizeof peer;
    // A failed query counts as another user, here and in the getpeereid branch.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (getpeereid(fd, &uid, &gid) != 0) return false;
    return uid == geteuid();
#endif
}

void sync_folder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void tune_allocator() {
#if defined(__GLIBC__) && !defined(NIMBREL_SANITIZED_MALLOC)
    // The C library raises this threshold each time a mapped block is freed, up to 32 MiB, after
    // which a feed's vectors are carved from the heap too; a fixed one keeps them out of it.
    // Measured: the answers late in a long run of results a third to a half faster.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void release_free_memory() {
    // Under a sanitizer malloc is the sanitizer's own: the C library's arenas hold nothing to
    // give back, and trimming them from a thread that is ending was seen to crash.
#if defined(__GLIBC__) && !defined(NIMBREL_SANITIZED_MALLOC)
    malloc_trim(0);
#endif
}

void end_process_now(int exit_code) {
    // _Exit skips atexit handlers and static destructors and need not flush stdio, so buffered
    // output is flushed first.
    std::fflush(nullptr);
    std::_Exit(exit_code);
}

int local_minute_of_day(std::int64_t utc_seconds) {
    const auto t = static_cast<std::time_t>(utc_seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return static_cast<int>((utc_seconds / 60) % 1440);
    return local.tm_hour * 60 + local.tm_min;
}

}  // namespace nimbrel::platform
