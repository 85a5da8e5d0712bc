// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nimbrel {

// Replaces the file at `path` with `bytes`, atomically: the bytes go to a temporary file beside
// it (every write checked, flushed to the disk, closed), which is renamed over the target only
// once it is whole, and the folder is flushed after the rename. On any failure the temporary
// file is removed and the file already at `path` keeps its bytes. A symbolic link at `path` is
// followed where the kernel would follow it (platform::may_follow_link): its target is replaced
// and the link stays. A link that may not be followed, or any link with Links::Replace, is
// itself replaced by the file, never its target. A replaced file keeps its permissions; a new
// one gets those of new files. Returns the system's description of the first failure ("No
// space left on device", "Is a directory"...), empty on success. `temp` names the temporary
// file; by default it is a new file "{name}.{random}.tmp" beside the target, of this writer's
// own, so that writers of one file never share one. A new file is made with NewFile::Private
// for this user alone (POSIX 0600). Never throws.
enum class Links { Follow, Replace };
enum class NewFile { Shared, Private };
std::string replace_file(const std::filesystem::path& path, std::string_view bytes,
                         const std::filesystem::path& temp = {}, Links links = Links::Follow,
                         NewFile new_file = NewFile::Shared);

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
