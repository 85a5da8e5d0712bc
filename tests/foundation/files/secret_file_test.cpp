// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/files/secret_file.h"

#include <gtest/gtest.h>

#include "foundation/files/file_io.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace nimbrel {
namespace {

// Secrets are written to a file in a temporary folder and read back by name, with checks that the
// file is closed to other users and that one secret can be dropped without touching the other. The
// second test covers the masked form in which a secret is shown. The steps of the first test build
// on each other, so their order matters.
TEST(SecretFile, KeptForThisUserAloneAndForgottenWhenEmptied) {
    testing::TempDir dir;
    const SecretFile secrets(dir / "secrets.json");
    EXPECT_FALSE(secrets.read("ntfy_token"));
    EXPECT_EQ(secrets.write("ntfy_token", "tk_abcdef1234"), "");
    EXPECT_EQ(secrets.write("hook_secret", "s3cret"), "");
    EXPECT_EQ(secrets.read("ntfy_token"), "tk_abcdef1234");
    EXPECT_EQ(secrets.read("hook_secret"), "s3cret");
#ifndef _WIN32
    const auto perms = std::filesystem::status(dir / "secrets.json").permissions();
    // Only the group and other bits are tested; the owner's are left open.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
#endif
    EXPECT_EQ(secrets.write("ntfy_token", ""), "");
    EXPECT_FALSE(secrets.read("ntfy_token"));
    EXPECT_EQ(secrets.read("hook_secret"), "s3cret");
    // A damaged file holds no secret, and is written anew whole.
    testing::write_bytes(dir / "secrets.json", "{not json");
    EXPECT_FALSE(secrets.read("hook_secret"));
    // The write must succeed although the file it finds cannot be parsed.
    EXPECT_EQ(secrets.write("hook_secret", "again"), "");
    EXPECT_EQ(secrets.read("hook_secret"), "again");
}

TEST(SecretFile, AFieldShowsTheLastFourAlone) {
    EXPECT_EQ(masked(""), "");
    EXPECT_EQ(masked("abc"), "\u2022\u2022\u2022");
    // Thirteen characters give nine bullets and then 1234. The escape takes exactly four hex
    // digits, so the digits after the last bullet are plain text.
    EXPECT_EQ(masked("tk_abcdef1234"),
              "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u20221234");
}

}  // namespace
}  // namespace nimbrel
