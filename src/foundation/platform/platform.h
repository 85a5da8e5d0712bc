// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Everything that differs between the systems the program runs on, apart from the desktop's
// file browser and web browser (shell/desktop_opener.h): one source file per system implements this
// header (platform_posix.cpp, platform_windows.cpp), so a port touches only those files.
namespace nimbrel::platform {

// The line end of text files.
#ifdef _WIN32
inline constexpr std::string_view TEXT_LINE_END = "\r\n";
#else
inline constexpr std::string_view TEXT_LINE_END = "\n";
#endif

// The home folder as the environment names it ($HOME; the profile folder on Windows), and as
// the user's account records it (the password database; none on Windows). Either may be none.
std::optional<std::filesystem::path> home_from_environment();
std::optional<std::filesystem::path> home_from_account();

// Writes a file with these bytes, checking every write, and flushes them to the disk and closes
// it before it returns. With `must_be_new` a file already at the path is left alone and the
// answer is ALREADY_EXISTS; otherwise it is replaced. With `mode` the file has exactly those
// permission bits (POSIX) from before its first byte is written; without, those that new files
// get. Returns the system's description of the first failure, empty on success; a failure may
// leave a partial file behind.
std::string write_file_durably(const std::filesystem::path& path, std::string_view bytes,
                               bool must_be_new, std::optional<unsigned> mode = std::nullopt);

// The bytes of a regular file of at most `max_bytes`; nullopt when the path is something else (a
// device, a pipe, a folder), cannot be read or is larger. Opening never waits on a pipe.
std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t max_bytes);

// Makes an empty file at `path` that only this user may read and write (POSIX 0600), unless
// something is there already, which keeps its mode. False when it could not be made.
bool create_private_file(const std::filesystem::path& path);

// Appends the bytes in one write to the file, made private to this user (POSIX 0600) if it is
// new. False on failure.
bool append_private(const std::filesystem::path& path, std::string_view bytes);

// Whether a symbolic link may be followed to write where it points, as the kernel's own rule for
// shared folders has it (Linux's protected_symlinks): in a folder that everyone may write to and
// whose sticky bit is set (/tmp), only a link of the user's own, or of the folder's owner. Anything
// that is no such link may be followed.
bool may_follow_link(const std::filesystem::path& link);

// Whether the process at the other end of a connected local socket (its descriptor) runs as
// this user. False when the system cannot tell.
bool peer_is_this_user(std::intptr_t socket);

// Flushes a folder's entries to the disk, so that a file just renamed into it keeps its new name
// through a power cut. Best effort: where the system has no such flush it does nothing.
void sync_folder(const std::filesystem::path& folder);
inline constexpr const char* ALREADY_EXISTS = "File exists";

// Sets up the C library's allocator for a program that runs for days, called once at its start:
// the large blocks of a result (the vectors of thousands of events) get mappings of their own
// rather than a place among the small ones, which a long run otherwise leaves scattered through
// the heap, every later allocation searching longer for room.
void tune_allocator();

// Hands memory that finished work has freed back to the system (the C library keeps it for
// reuse otherwise, per thread, which a long run of short-lived workers turns into growth).
void release_free_memory();

// The minute of the day (0 to 1439) that the computer's own clock shows at `utc`, in its time
// zone with its daylight saving time as the C library knows them (TZ, else the system's).
int local_minute_of_day(std::int64_t utc_seconds);

// Ends the process at once: no static destructors, no clean-up of libraries, because threads
// that are still running may be using them. Buffered output is written first.
[[noreturn]] void end_process_now(int exit_code);

}  // namespace nimbrel::platform
