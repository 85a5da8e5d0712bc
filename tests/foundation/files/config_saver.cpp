// SPDX-License-Identifier: GPL-3.0-or-later
// Saves one of two configurations over and over until it is killed; the kill-safety test ends
// it with SIGKILL at random moments. It writes one byte to its standard output once the first
// save is done, so the test kills it while it saves and never while it starts.
// Usage: config_saver <config.json>
#include <unistd.h>

#include <string>

#include "foundation/settings/config_store.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    nimbrel::JsonObject versions[2];
    for (int v = 0; v < 2; ++v) {
        // Large enough that a save takes many writes' worth of time.
        for (int i = 0; i < 2000; ++i)
            versions[v].set("key_" + std::to_string(i), std::string(40, v == 0 ? 'a' : 'b'));
    }
    nimbrel::save_config(versions[0], argv[1]);
    if (::write(STDOUT_FILENO, "s", 1) != 1) return 1;
    for (unsigned n = 1;; ++n) nimbrel::save_config(versions[n % 2], argv[1]);
}
