/*
 * Queues saves of numbered objects, waits through finish() or the end of the queue's scope, and
 * reads the file back to see that the newest one was written.
 */
#include "foundation/save_queue.h"

#include <gtest/gtest.h>

#include "foundation/config_store.h"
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
    for (int burst = 0; burst < 3; ++burst) {
        for (int n = 0; n < 200; ++n) saves.save(numbered(burst * 1000 + n), path);
        saves.finish();
        // Each burst has its own numbers (the second ends at 1199), so a leftover from an earlier
        // burst cannot pass.
        EXPECT_EQ(load_config(path), numbered(burst * 1000 + 199));
        EXPECT_FALSE(std::filesystem::exists(dir / "config.json.tmp"));
    }
}

TEST(SaveQueue, EndingWritesWhatWasAskedFor) {
    nimbrel::testing::TempDir dir;
    {
        SaveQueue saves;
        saves.save(numbered(1), dir / "a.json");
        saves.save(numbered(2), dir / "b.json");  // may replace the first before it starts
    }
    EXPECT_EQ(load_config(dir / "b.json"), numbered(2));
}

}  // namespace
