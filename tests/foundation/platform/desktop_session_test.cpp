// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "foundation/alerts/tray_status.h"
#include "foundation/files/file_io.h"
#include "foundation/platform/autostart.h"
#include "support/sample_records.h"
#include "support/temp_dir.h"

using namespace nimbrel;
using nimbrel::testing::sample_quake;
using nimbrel::testing::sample_weather;
using nimbrel::testing::TempDir;
namespace fs = std::filesystem;

TEST(AutostartFolder, FollowsTheFreedesktopRules) {
    struct Case {
        const char* xdg_config_home;
        const char* home;
        fs::path expected;
    };
    // An empty variable counts as unset, for XDG_CONFIG_HOME and for the home folder alike. With
    // neither usable the result is an empty path, not a relative one.
    const Case cases[] = {
        {"/cfg", "/home/ann", "/cfg/autostart"},
        {nullptr, "/home/ann", "/home/ann/.config/autostart"},
        {"", "/home/ann", "/home/ann/.config/autostart"},
        // A relative value is not a folder the rules allow.
        {"cfg", "/home/ann", "/home/ann/.config/autostart"},
        {nullptr, nullptr, {}},
        {nullptr, "", {}},
    };
    // A null pointer is shown as "(unset)", so a failing row can be told from the one with an
    // empty string.
    for (const Case& c : cases)
        EXPECT_EQ(autostart_folder(c.xdg_config_home, c.home), c.expected)
            << (c.xdg_config_home ? c.xdg_config_home : "(unset)");
}

TEST(AutostartEntry, QuotesTheProgramAsTheExecKeyAsks) {
    // Two layers of escaping add up here. Inside the quotes a quote, dollar or backslash gets a
    // backslash, and then each backslash is doubled because the value is a desktop-file string: $x
    // becomes \\$x, and a single backslash becomes four. A percent sign is doubled without
    // quoting, since a lone one starts a field code. Carriage return and newline become \r and \n,
    // so the entry stays on one line.
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/nimbrel", "/usr/bin/nimbrel"},
        {"/opt/my apps/nimbrel", "\"/opt/my apps/nimbrel\""},
        {"/opt/a\"b/nimbrel", "\"/opt/a\\\\\"b/nimbrel\""},
        {"/opt/$x/nimbrel", "\"/opt/\\\\$x/nimbrel\""},
        {"/opt/a\\b/nimbrel", "\"/opt/a\\\\\\\\b/nimbrel\""},
        {"/opt/100%/nimbrel", "/opt/100%%/nimbrel"},
        {"/opt/a\rb/nimbrel", "\"/opt/a\\rb/nimbrel\""},
        {"/opt/a\nb/nimbrel", "\"/opt/a\\nb/nimbrel\""},
    };
    for (const auto& [program, word] : cases) EXPECT_EQ(desktop_exec_word(program), word);
    // The newlines in the searched text prove that Exec is a line of its own. The option stands
    // outside the quotes, or it would be read as part of the program's name.
    EXPECT_NE(autostart_entry_text("/opt/my apps/nimbrel")
                  .find("\nExec=\"/opt/my apps/nimbrel\" --hidden\n"),
              std::string::npos);
}

TEST(Autostart, WrittenReadAndRemoved) {
    TempDir dir;
    // Neither level of this folder exists yet, so turning autostart on has to make both.
    const fs::path folder = dir / "config" / "autostart";
    EXPECT_FALSE(autostart_enabled(folder));
    // An empty string means success; on failure the text gives the reason.
    EXPECT_EQ(set_autostart(folder, true, "/usr/bin/nimbrel"), "");
    EXPECT_TRUE(autostart_enabled(folder));
    EXPECT_EQ(read_file(folder / DESKTOP_FILE_NAME), autostart_entry_text("/usr/bin/nimbrel"));
    // Turned off in the session's own settings: not ours to count as on.
    ASSERT_EQ(replace_file(folder / DESKTOP_FILE_NAME,
                           autostart_entry_text("/usr/bin/nimbrel") + "Hidden=true\r\n"),
              "");
    // The file is still there, so its presence alone does not count as on: the Hidden key decides.
    // The carriage return before the line end must not spoil the match with "true".
    EXPECT_FALSE(autostart_enabled(folder));
    EXPECT_EQ(set_autostart(folder, false, "/usr/bin/nimbrel"), "");
    // Turning it off removes the entry even when it was changed from outside since it was written.
    EXPECT_FALSE(fs::exists(folder / DESKTOP_FILE_NAME));
    // Removing what is not there is no failure.
    EXPECT_EQ(set_autostart(folder, false, "/usr/bin/nimbrel"), "");
}

TEST(Autostart, FailuresSayWhy) {
    TempDir dir;
    // A plain file stands where a parent folder is needed. That makes the failure certain for root
    // too, which missing permissions would not.
    ASSERT_EQ(replace_file(dir / "file", "x"), "");
    EXPECT_NE(set_autostart(dir / "file" / "autostart", true, "/usr/bin/nimbrel"), "");
    // An empty folder is what autostart_folder gives when no home is known, so it has to be
    // reported as a failure.
    EXPECT_NE(set_autostart({}, true, "/usr/bin/nimbrel"), "");
    // A path that is not UTF-8 would make an entry the desktop drops: refused, nothing written.
    EXPECT_EQ(set_autostart(dir / "autostart", true, "/opt/caf\xe9/nimbrel"),
              "The program's path is not UTF-8 text, which an autostart entry must be.");
    EXPECT_FALSE(fs::exists(dir / "autostart" / DESKTOP_FILE_NAME));
}

#ifndef _WIN32
// An entry linked elsewhere (to the menu's own entry, say) is replaced itself, never its target.
TEST(Autostart, ALinkedEntryIsReplacedNotFollowed) {
    TempDir dir;
    const fs::path folder = dir / "autostart";
    fs::create_directories(folder);
    fs::create_directories(dir / "applications");
    ASSERT_EQ(replace_file(dir / "applications" / DESKTOP_FILE_NAME, "the menu's entry"), "");
    fs::create_symlink(dir / "applications" / DESKTOP_FILE_NAME, folder / DESKTOP_FILE_NAME);
    EXPECT_EQ(set_autostart(folder, true, "/usr/bin/nimbrel"), "");
    // is_symlink looks at the entry itself, while read_file below would give the same text through
    // a link. Both checks, and the one on the menu's entry, are needed to tell replacing from
    // following.
    EXPECT_FALSE(fs::is_symlink(folder / DESKTOP_FILE_NAME));
    EXPECT_EQ(read_file(folder / DESKTOP_FILE_NAME), autostart_entry_text("/usr/bin/nimbrel"));
    EXPECT_EQ(read_file(dir / "applications" / DESKTOP_FILE_NAME), "the menu's entry");
}
#endif

TEST(TrayStatus, SaysTheStateInThreeLines) {
    // 3.25 °C is shown as 3.2, yet the Fahrenheit line says 37.9: the conversion starts from the
    // unrounded value (3.25 * 1.8 + 32 = 37.85), as 3.2 would give 37.8.
    WeatherSnapshot w = sample_weather(3.25, 61.0);
    // Two events share the top magnitude of 5.6; the text names "Coast", the earlier of them.
    std::vector<QuakeEvent> quakes = {sample_quake(2.1, "North"), sample_quake(5.6, "Coast"),
                                      sample_quake(5.6, "Later")};
    EXPECT_EQ(tray_status_text("Oslo", w, &quakes, "Wind Alert: 61.0 km/h"),
              "Oslo: 3.2°C, wind 61.0 km/h\n3 earthquakes, strongest M5.6 @ Coast\n"
              "ALERTS: Wind Alert: 61.0 km/h");
    // The weather in the units chosen; the alerts as the ALERTS line gives them.
    EXPECT_EQ(tray_status_text("Oslo", w, &quakes, "", nullptr,
                               {TemperatureUnit::Fahrenheit, WindUnit::Beaufort}),
              "Oslo: 37.9°F, wind 7 Bft\n3 earthquakes, strongest M5.6 @ Coast\nNo alerts");
    // An empty list means the feed answered with nothing, while the null pointer in the last case
    // means there is no result yet. The two give different lines.
    const std::vector<QuakeEvent> none;
    // A single event without a magnitude gives the singular form and no "strongest" part.
    const std::vector<QuakeEvent> one = {sample_quake(std::nullopt, "Unknown")};
    w.temperature_c.reset();
    EXPECT_EQ(tray_status_text("Oslo", w, &none, ""),
              "Oslo: wind 61.0 km/h\nEarthquakes: none in the feed\nNo alerts");
    // With both values gone the snapshot still exists, so the line says "unavailable"; "no weather
    // yet" is kept for no snapshot at all.
    w.windspeed_kmh.reset();
    EXPECT_EQ(tray_status_text("Oslo", w, &one, ""),
              "Oslo: weather unavailable\n1 earthquake\nNo alerts");
    EXPECT_EQ(tray_status_text("Oslo", std::nullopt, nullptr, ""),
              "Oslo: no weather yet\nEarthquakes: no result yet\nNo alerts");
}
