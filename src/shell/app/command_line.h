// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nimbrel {

// What the program was asked on its command line: either to run (with its options) or to print
// an answer and end with a status, as command-line programs do.
struct CommandLine {
    // Start with the window hidden, where a tray keeps the program within reach.
    bool hidden = false;
    // Set when the program ends at once: what to print on standard output and standard error.
    std::optional<int> exit_status;
    std::string out;
    std::string err;
};

// Reads the arguments after the program's name: --hidden, --version, --help (or -h). Anything
// else prints the usage on standard error and ends with status 2.
CommandLine read_command_line(const std::vector<std::string>& arguments,
                              const std::string& version);

}  // namespace nimbrel
