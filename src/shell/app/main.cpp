// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/settings/config_store.h"
#include "shell/app/command_line.h"
#include "shell/app/nimbrel_app.h"
#include "shell/app/run_app.h"
#include "shell/weather/shipped_countries.h"

int main(int argc, char** argv) {
    // Before anything else: "--version" or "--help" neither open a window nor make the data
    // folder.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const nimbrel::CommandLine line = nimbrel::read_command_line(arguments, nimbrel::APP_VERSION);
    if (line.exit_status) {
        std::fputs(line.out.c_str(), stdout);
        std::fputs(line.err.c_str(), stderr);
        return *line.exit_status;
    }
    nimbrel::ensure_data_dir();
    nimbrel::AppEnvironment env;
    // Places outside the weather service's country are asked of the public alert server.
    env.feeds.countries = nimbrel::shipped_countries();
    return nimbrel::run_app(argc, argv, std::move(env), line.hidden);
}
