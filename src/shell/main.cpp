// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/config_store.h"
#include "run_app.h"

// Ensures the data directory before run_app, whose result becomes the exit status.
int main(int argc, char** argv) {
    nimbrel::ensure_data_dir();
    return nimbrel::run_app(argc, argv);
}
