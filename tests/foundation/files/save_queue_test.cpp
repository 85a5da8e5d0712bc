// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files/save_queue.h"

#include <gtest/gtest.h>

#include "foundation/settings/config_store.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

using namespace nimbrel;

namespace {

JsonObject numbered(int n) {
    JsonObject cfg;
    cfg.set("n", Json(std::int64_t{n}));
    return cfg;
}

TEST(SaveQueue, TheNewestSaveIsTheLastWritten) {
    nimbrel::testing::TempDir dir;
    const auto path = dir / "config.json";
    SaveQueue saves;
    // One queue serves all three bursts: finish() must leave it ready for further saves.
    for (int burst = 0; burst < 3; ++burst) {
        for (int n = 0; n < 200; ++n) saves.save(numbered(burst * 1000 + n), path);
        // The file is read only after this returns; before it, an older save could still be on
        // disk. In the last burst the numbers run from 2000 to 2199, and 2199 must be the one
        // found.
        saves.finish();
        EXPECT_EQ(load_config(path), numbered(burst * 1000 + 199));
        EXPECT_EQ(nimbrel::testing::folder_entries(dir.path()),
                  std::vector<std::string>{"config.json"});
    }
}

TEST(SaveQueue, EndingWritesWhatWasAskedForToEachFile) {
    nimbrel::testing::TempDir dir;
    {
        // There is no finish() here: the end of this scope has to write what still waits, 49 for
        // a.json and 100 + 49 = 149 for b.json.
        SaveQueue saves;
        for (int n = 0; n < 50; ++n) {
            saves.save(numbered(n), dir / "a.json");
            saves.save(numbered(100 + n), dir / "b.json");  // never drops the save of a.json
        }
    }
    EXPECT_EQ(load_config(dir / "a.json"), numbered(49));
    EXPECT_EQ(load_config(dir / "b.json"), numbered(149));
}

}  // namespace
