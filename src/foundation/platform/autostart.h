// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace nimbrel {

// The desktop file's id: the name of the menu entry installed with the program, and of its
// autostart entry.
inline constexpr const char* DESKTOP_FILE_NAME = "org.nimbrel.Nimbrel.desktop";

// The folder the desktop session starts programs from (the freedesktop autostart rules):
// $XDG_CONFIG_HOME/autostart when that is set to an absolute path, else $HOME/.config/autostart.
// Empty when neither names a folder. Either argument may be null (unset).
std::filesystem::path autostart_folder(const char* xdg_config_home, const char* home);

// The entry that starts `program` with the session, its window kept in the tray.
std::string autostart_entry_text(const std::string& program);

// `program` as the first word of an Exec key: quoted when it holds a character the key reserves.
std::string desktop_exec_word(const std::string& program);

// Whether the folder holds our entry and the entry is not turned off (Hidden=true).
bool autostart_enabled(const std::filesystem::path& folder);

// Writes our entry into the folder (made if missing, replaced atomically), or removes it.
// Returns the reason of a failure, empty on success.
std::string set_autostart(const std::filesystem::path& folder, bool on, const std::string& program);

}  // namespace nimbrel
