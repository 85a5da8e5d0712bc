// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/platform/autostart.h"

#include <string_view>
#include <system_error>

#include "foundation/files/file_io.h"
#include "foundation/text/utf8.h"

namespace nimbrel {

namespace {

bool names_folder(const char* value) {
    return value != nullptr && std::filesystem::path(value).is_absolute();
}

}  // namespace

std::filesystem::path autostart_folder(const char* xdg_config_home, const char* home) {
    if (names_folder(xdg_config_home)) return std::filesystem::path(xdg_config_home) / "autostart";
    if (names_folder(home)) return std::filesystem::path(home) / ".config" / "autostart";
    return {};
}

std::string desktop_exec_word(const std::string& program) {
    // The Exec key's own quoting: a word with a reserved character goes in double quotes, in
    // which ", `, $ and \ take a backslash. Its value is a string too, so every backslash is
    // then written twice, and a percent sign (a field code) is doubled.
    constexpr std::string_view reserved = " \t\n\r\"'\\><~|&;$*?#()`";
    std::string word;
    const bool quote = program.find_first_of(reserved) != std::string::npos;
    if (quote) word += '"';
    for (const char c : program) {
        if (c == '%') {
            word += "%%";
            continue;
        }
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) word += "\\\\";
        if (c == '\\')
            word += "\\\\";
        else if (c == '\n')  // a string value holds no line end of its own
            word += "\\n";
        else if (c == '\t')
            word += "\\t";
        else if (c == '\r')
            word += "\\r";
        else
            word += c;
    }
    if (quote) word += '"';
    return word;
}

std::string autostart_entry_text(const std::string& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Nimbrel\n"
           "Comment=Watch the weather at one place and the earthquakes of the last day "
           "worldwide\n"
           "Exec=" +
           desktop_exec_word(program) +
           " --hidden\n"
           "Icon=org.nimbrel.Nimbrel\n"
           "Terminal=false\n"
           "Categories=Science;Geoscience;\n";
}

bool autostart_enabled(const std::filesystem::path& folder) {
    const std::optional<std::string> text = read_file(folder / DESKTOP_FILE_NAME);
    if (!text) return false;
    // A session skips an entry that says Hidden=true, as if it were not there.
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line == "Hidden=true") return false;
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return true;
}

std::string set_autostart(const std::filesystem::path& folder, bool on,
                          const std::string& program) {
    if (folder.empty()) return "No folder for the desktop session's programs is known.";
    // An entry is UTF-8 text; a desktop drops one that is not.
    if (on && !is_valid_utf8(program))
        return "The program's path is not UTF-8 text, which an autostart entry must be.";
    const std::filesystem::path entry = folder / DESKTOP_FILE_NAME;
    std::error_code error;
    if (!on) {
        std::filesystem::remove(entry, error);
        return error ? error.message() : std::string{};
    }
    std::filesystem::create_directories(folder, error);
    if (error) return error.message();
    // A link here (to the menu's entry, say) is replaced itself: the entry is ours alone.
    return replace_file(entry, autostart_entry_text(program), {}, Links::Replace);
}

}  // namespace nimbrel
