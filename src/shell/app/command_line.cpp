// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/command_line.h"

namespace nimbrel {

namespace {

// Turns the program's arguments into a decision to run or to print and end, without printing or
// exiting itself: the caller reads exit_status, out and err.
constexpr const char* USAGE =
    "Usage: nimbrel [--hidden] [--version] [--help]\n"
    "Keeps watch over the weather at one place and the world's earthquakes.\n"
    "\n"
    "  --hidden    start with the window hidden when the desktop has a tray\n"
    "  --version   print the version and end\n"
    "  -h, --help  print this help and end\n";

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& arguments,
                              const std::string& version) {
    CommandLine line;
    // The first argument that ends the program decides: --version followed by an unknown option
    // still gives status 0, the other way round gives 2.
    for (const std::string& argument : arguments) {
        if (argument == "--hidden") {
            // Only a flag is set, so the arguments after it are still read.
            line.hidden = true;
        } else if (argument == "--version") {
            line.out = "Nimbrel " + version + "\n";
            line.exit_status = 0;
            return line;
        } else if (argument == "--help" || argument == "-h") {
            line.out = USAGE;
            line.exit_status = 0;
            return line;
        } else {
            line.err = "nimbrel: unknown option '" + argument + "'\n" + USAGE;
            line.exit_status = 2;
            return line;
        }
    }
    // Reached with no arguments or only --hidden; exit_status stays unset, which means run.
    return line;
}

}  // namespace nimbrel
