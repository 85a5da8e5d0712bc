// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/settings/config_store.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace nimbrel {
namespace {

using testing::TempDir;
using testing::write_bytes;

// Checks how settings are loaded from and saved to a JSON file, how the data folder is prepared,
// and how its path is worked out. The fixture gives each test its own temporary folder and a
// config path inside it; tests put raw bytes there, call load_config, save_config or
// ensure_data_dir, and then compare the file text, the folder listing or the permissions. Loading
// answers a bad file with an empty object, while saving answers with an error text that is empty
// on success. The DataPaths tests do without the fixture.
class ConfigStore : public ::testing::Test {
  protected:
    TempDir dir;
    std::filesystem::path path = dir / "config.json";

    // The fallback text lets a missing file show up as a plain mismatch in a comparison, where
    // dereferencing an empty optional would be undefined.
    std::string file_text() { return read_file(path).value_or("<missing>"); }
};

TEST_F(ConfigStore, UnusableFilesGiveAnEmptyObjectAndStayUntouched) {
    EXPECT_TRUE(load_config(path).empty());  // missing
    const std::string cases[] = {
        "[1, 2]",
        "null",
        "\"text\"",
        "12",
        "{\"a\": 1",
        "",
        "\xef\xbb\xbf{\"lat\": 1.0}",            // byte order mark
        "{\"location_label\": \"M\xfcnchen\"}",  // Latin-1, not UTF-8
    };
    for (const std::string& text : cases) {
        write_bytes(path, text);
        EXPECT_TRUE(load_config(path).empty()) << text;
        // An empty result alone would not show that the user's damaged file survived, so the bytes
        // are compared as well.
        EXPECT_EQ(file_text(), text);
    }
    std::filesystem::create_directory(dir / "folder.json");
    EXPECT_TRUE(load_config(dir / "folder.json").empty());
    // A link to a device that never ends, or a file far larger than settings, is not read.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    EXPECT_TRUE(load_config(dir / "zero.json").empty());
    // This is well-formed JSON, so only its size can have it refused: the string value alone has
    // CONFIG_MAX_BYTES characters, and the text around it adds nine more.
    write_bytes(path, "{\"a\": \"" + std::string(CONFIG_MAX_BYTES, 'x') + "\"}");
    EXPECT_TRUE(load_config(path).empty());
}

// A settings file made here is the user's alone; one the user made keeps its mode.
TEST_F(ConfigStore, ANewSettingsFileIsPrivate) {
    using std::filesystem::perms;
    JsonObject cfg;
    cfg.set("lat", Json(1.0));
    ASSERT_EQ(save_config(cfg, path), "");
    EXPECT_EQ(std::filesystem::status(path).permissions(), perms::owner_read | perms::owner_write);
    // Adds group read to the mode, so a save that replaced the file with a fresh private one would
    // lose that bit and fail the last check.
    std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read);
    ASSERT_EQ(save_config(cfg, path), "");
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              perms::owner_read | perms::owner_write | perms::group_read);
}

TEST_F(ConfigStore, KeepsOrderAndValuesOfAnyObject) {
    // The key "lat" comes twice: the later value wins but stays in the first one's position, so
    // three members remain and the second is 39.5. The label mixes an escaped letter with raw
    // UTF-8, and both must come back as UTF-8.
    write_bytes(path,
                "{\"extra\": [1, {\"x\": null}], \"lat\": 38, \"lat\": 39.5,\n"
                " \"location_label\": \"M\\u00fcnchen \xf0\x9f\x98\x80\"}");
    JsonObject cfg = load_config(path);
    ASSERT_EQ(cfg.size(), 3u);
    EXPECT_EQ(cfg.members()[0].first, "extra");
    EXPECT_EQ(cfg.members()[1], JsonObject::Member("lat", Json(39.5)));
    EXPECT_EQ(cfg.find("location_label")->as_string(), "M\xc3\xbcnchen \xf0\x9f\x98\x80");
}

TEST_F(ConfigStore, SaveWritesHeldOrderWithoutFinalLineEnd) {
    JsonObject cfg;
    cfg.set("location_label", Json("M\xc3\xbcnchen \xf0\x9f\x98\x80"));
    cfg.set("lat", Json(38.0));
    cfg.set("refresh_weather_sec", Json(120));
    save_config(cfg, path);
    // The number types survive in the text: the double 38.0 keeps its ".0" and the integer 120 has
    // none. Characters outside ASCII are escaped, and the emoji, being beyond U+FFFF, takes a
    // surrogate pair.
    EXPECT_EQ(file_text(),
              "{\n  \"location_label\": \"M\\u00fcnchen \\ud83d\\ude00\",\n  \"lat\": 38.0,\n"
              "  \"refresh_weather_sec\": 120\n}");
    EXPECT_EQ(load_config(path), cfg);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(ConfigStore, FailedSaveIsSilentAndKeepsTheOldFile) {
    write_bytes(path, "{\"old\": 1}");
    JsonObject cfg;
    cfg.set("new", Json(2));
    // No folder: it is not made, and nothing lands anywhere else.
    EXPECT_EQ(save_config(cfg, dir / "missing-folder" / "config.json"),
              "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
    // The temporary file cannot be written whole (as on a full disk), for root too.
    {
        // The limit lives only inside this block, so the file operations after it run without it.
        nimbrel::testing::FileSizeLimit limit(4);
        EXPECT_EQ(save_config(cfg, path), "File too large");
    }
    EXPECT_EQ(file_text(), "{\"old\": 1}");
    std::filesystem::create_directory(dir / "taken.json");
    EXPECT_EQ(save_config(cfg, dir / "taken.json"), "Is a directory");  // a folder in the way
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.json"));
    // The listing shows that neither failed save left a temporary file beside the real entries.
    EXPECT_EQ(nimbrel::testing::folder_entries(dir.path()),
              (std::vector<std::string>{"config.json", "taken.json"}));
}

TEST_F(ConfigStore, DataFolderIsCreatedWithItsParents) {
    EXPECT_TRUE(ensure_data_dir(dir / "a" / "b" / ".Nimbrel"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b" / ".Nimbrel"));
    EXPECT_TRUE(ensure_data_dir(dir / "a" / "b" / ".Nimbrel"));  // already there
    write_bytes(dir / "file", "x");
    // A regular file at the path is a failure, whereas a folder already there counts as success.
    EXPECT_FALSE(ensure_data_dir(dir / "file"));
}

#ifndef _WIN32
// The watched place and the log are no one else's to read: a folder made here is private, and
// one the user made keeps the mode it was given.
TEST_F(ConfigStore, AFolderMadeHereIsPrivate) {
    namespace fs = std::filesystem;
    EXPECT_TRUE(ensure_data_dir(dir / ".Nimbrel"));
    EXPECT_EQ(fs::status(dir / ".Nimbrel").permissions() & fs::perms::mask, fs::perms::owner_all);
    fs::create_directory(dir / "shared");
    fs::permissions(dir / "shared",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(ensure_data_dir(dir / "shared"));
    EXPECT_EQ(fs::status(dir / "shared").permissions() & fs::perms::mask,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}
#endif

TEST_F(ConfigStore, StartingRemovesTheTemporaryFilesOfInterruptedSaves) {
    const auto folder = dir / ".Nimbrel";
    ASSERT_TRUE(ensure_data_dir(folder));
    write_bytes(folder / "config.json", "{\"lat\": 1.0}");
    write_bytes(folder / "nimbrel.log", "kept\n");
    // Saves cut short a while ago (the older name, and this writer's own names)...
    const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const char* name : {"config.json.tmp", "config.json.123456.tmp", "notified.json.7.tmp"}) {
        write_bytes(folder / name, "{\"lat\": 2");
        std::filesystem::last_write_time(folder / name, long_ago);
    }
    // ...a save under way in another program, and files that are not saves of ours.
    write_bytes(folder / "config.json.987.tmp", "{\"lat\": 3");
    // These are just as old as the leftovers, so only their names can spare them: the middle part
    // is not a number, the base is not one of our files, or the .tmp ending is absent.
    for (const char* name : {"config.json.bak.tmp", "notes.tmp", "config.json.5"}) {
        write_bytes(folder / name, "x");
        std::filesystem::last_write_time(folder / name, long_ago);
    }
    // The removal happens inside ensure_data_dir, so this second call, made once the files are in
    // place, is the one being checked.
    ASSERT_TRUE(ensure_data_dir(folder));
    EXPECT_EQ(nimbrel::testing::folder_entries(folder),
              (std::vector<std::string>{"config.json", "config.json.5", "config.json.987.tmp",
                                        "config.json.bak.tmp", "nimbrel.log", "notes.tmp"}));
    EXPECT_EQ(read_file(folder / "config.json"), "{\"lat\": 1.0}");
    EXPECT_EQ(read_file(folder / "nimbrel.log"), "kept\n");
}

TEST(DataPaths, HomeFolderComesFromTheEnvironmentThenTheAccount) {
    using Path = std::optional<std::filesystem::path>;
    struct Case {
        Path environment, account, expected;
    };
    // The environment's folder wins when it is absolute. A relative one is passed over as if it
    // were unset: "relative/home" with "/home/entry" gives the account's folder, and with no
    // account it gives nothing.
    const Case cases[] = {
        {"/home/ada", "/root", "/home/ada"},
        {std::nullopt, "/home/entry", "/home/entry"},
        {"relative/home", "/home/entry", "/home/entry"},
        {"relative/home", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(home_folder_from(c.environment, c.account), c.expected)
            << c.environment.value_or("none") << " / " << c.account.value_or("none");
}

TEST(DataPaths, WithoutAFolderNoFileLandsInTheWorkingFolder) {
    EXPECT_EQ(data_file({}, CONFIG_FILE_NAME), std::filesystem::path());
    EXPECT_FALSE(ensure_data_dir({}));
    TempDir work;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    // With no data folder the path must stay empty. If it became a bare "config.json", this save
    // would create that file in the working folder, which the last check would notice.
    save_config(JsonObject{}, data_file({}, CONFIG_FILE_NAME));
    EXPECT_TRUE(load_config(data_file({}, CONFIG_FILE_NAME)).empty());
    // The working folder is shared by the whole process, so it is restored before the temporary
    // folder goes away and before other tests run.
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::is_empty(work.path()));
}

TEST(DataPaths, LiveInDotNimbrelUnderHome) {
    // An empty DATA_DIR would fail here, so the test needs a run in which a home folder can be
    // found. The names are compared relative to DATA_DIR, so it does not matter which home that
    // is.
    EXPECT_TRUE(DATA_DIR.is_absolute());
    EXPECT_EQ(DATA_DIR.filename(), ".Nimbrel");
    EXPECT_EQ(CONFIG_PATH, DATA_DIR / "config.json");
    EXPECT_EQ(LOG_PATH, DATA_DIR / "nimbrel.log");
}

}  // namespace
}  // namespace nimbrel
