// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "feeds/http_client.h"
#include "foundation/files/file_io.h"
#include "support/app_harness.h"
#include "support/file_size_limit.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::click;
using nimbrel::testing::ExpectError;
using nimbrel::testing::ExpectSave;
using nimbrel::testing::FileSizeLimit;
using nimbrel::testing::type_into;

// Every file the window replaces (the configuration, a snapshot, an exported log) is written
// whole or not at all: a write that fails partway, as on a full disk (here the process's file
// size limit), keeps the earlier file's bytes, leaves no temporary file and, where the user
// asked for the file, shows the system's own reason.
class FileFailureTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    void writesCutShortKeepTheEarlierFiles() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const auto folder = h.dir().path();
        // The export and the snapshot, both larger than the limit.
        QVERIFY(h.deliver({std::vector<QuakeEvent>(20, testing::sample_quake(3.0))}));
        const auto exported = folder / "earlier.log";
        const auto snapshot = folder / "earlier.json";
        testing::write_bytes(exported, "an earlier export");
        testing::write_bytes(snapshot, "an earlier snapshot");
        {
            FileSizeLimit limit(256);
            h.dialogs->expect(ExpectSave{"Export Log", QString::fromStdString(exported.string())});
            h.dialogs->expect(ExpectError{"Export Failed"});
            click(app, "btn_export_log");
            QCOMPARE(h.dialogs->shown.back().text, QString("File too large"));
            h.dialogs->expect(
                ExpectSave{"Save Snapshot", QString::fromStdString(snapshot.string())});
            h.dialogs->expect(ExpectError{"Save Failed"});
            click(app, "btn_save_snapshot");
            QCOMPARE(h.dialogs->shown.back().text, QString("File too large"));
        }
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(read_file(exported), std::optional<std::string>("an earlier export"));
        QCOMPARE(read_file(snapshot), std::optional<std::string>("an earlier snapshot"));
        QCOMPARE(testing::folder_entries(folder),
                 (std::vector<std::string>{".Nimbrel", "earlier.json", "earlier.log"}));

        // The configuration: its save fails quietly, and the file already there stays whole.
        testing::write_bytes(h.env.config_path(), "{\"kept\": true}");
        {
            FileSizeLimit limit(64);
            type_into(app, "rw_var", "300");
            click(app, "btn_apply_settings");
            app->core().saves().finish();  // written off the UI thread, still under the limit
        }
        QCOMPARE(app->core().settings().values().refresh_weather_sec, std::int64_t{300});
        QCOMPARE(h.config_text(), std::string("{\"kept\": true}"));
        // No file of a save cut short is left (the archive, with files of its own, aside).
        std::vector<std::string> entries = testing::folder_entries(h.env.data_dir);
        std::erase_if(entries,
                      [](const std::string& name) { return name.starts_with("archive."); });
        QCOMPARE(entries, (std::vector<std::string>{"config.json", "nimbrel.log"}));
        click(app, "btn_apply_settings");  // room again: the next save writes it all
        QVERIFY(h.config_text().find("\"refresh_weather_sec\": 300") != std::string::npos);
    }
};

QTEST_MAIN(FileFailureTest)
#include "file_failure_test.moc"
