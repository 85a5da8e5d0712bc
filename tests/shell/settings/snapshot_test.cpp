// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <filesystem>

#include "feeds/http_client.h"
#include "feeds/quake_client.h"
#include "feeds/weather_client.h"
#include "foundation/settings/config_store.h"
#include "foundation/text/values.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/widget_lookup.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;
using nimbrel::testing::child;
using nimbrel::testing::ExpectError;
using nimbrel::testing::ExpectSave;
using nimbrel::testing::folder_entries;
using nimbrel::testing::sample_quake;
using nimbrel::testing::sample_weather;

namespace {

// The whole save runs inside this click: the tests read the file or the dialog records straight
// after it, with no wait. The dialog's answer must therefore be queued with expect() before the
// call.
void click_save(const NimbrelApp* app) {
    QTest::mouseClick(child<QPushButton>(app, "btn_save_snapshot"), Qt::LeftButton);
}

// A file that cannot be read yields a text no snapshot can equal, so a failed save shows up as a
// plain mismatch in the comparison that follows.
std::string file_bytes(const std::filesystem::path& path) {
    return read_file(path).value_or("<missing>");
}

// The snapshot's saved_at_utc, which is the one part a test cannot know in advance.
QString saved_at(const std::string& text) {
    // Group 1 is the text between the quotes. Without a match captured(1) is a null string, which
    // then fails the check of the time's form. The pattern relies on exactly one space after the
    // colon.
    return QRegularExpression("\"saved_at_utc\": \"([^\"]*)\"")
        .match(QString::fromStdString(text))
        .captured(1);
}

}  // namespace

// Each test builds its own harness and so its own folder and app. The order matters: start,
// settle, deliver any results, queue the dialog's answer, click, then read what was written.
class SnapshotTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this slot once, before the test slots, so the HTTP set-up is done before the
    // first app starts.
    void initTestCase() { http_global_init(); }

    // Pins the document byte by byte for an app that has had no results: key order, two-space
    // indent, null for the weather, an empty array for the earthquakes, and no newline after the
    // last brace.
    void beforeAnyResult() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const auto path = h.dir() / "before.json";
        h.dialogs->expect(ExpectSave{"Save Snapshot", QString::fromStdString(path.string())});
        click_save(app);
        QVERIFY(h.dialogs->all_used());
        const auto& save = h.dialogs->shown.back();
        QCOMPARE(save.default_suffix, QString("json"));
        // QStringList compares in order, so the JSON filter has to come first.
        QCOMPARE(save.filters, QStringList({"JSON (*.json)", "All files (*.*)"}));

        const std::string text = file_bytes(path);
        // The time is cut out of the text, checked for its form and then put back into the
        // expected text. That way one comparison can still cover all the other bytes.
        const QString when = saved_at(text);
        // Anchored at both ends: "2024-05-01 12:34:56 UTC" passes, while fractions of a second or
        // another zone name would not.
        QVERIFY(
            QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC$)").match(when).hasMatch());
        QCOMPARE(text,
                 "{\n"
                 "  \"app\": {\n"
                 "    \"title\": \"Nimbrel\",\n"
                 "    \"version\": \"1.0.0\"\n"
                 "  },\n"
                 "  \"saved_at_utc\": \"" +
                     when.toStdString() +
                     "\",\n"
                     "  \"location\": {\n"
                     "    \"label\": \"SF Bay (Default)\",\n"
                     "    \"lat\": 37.7749,\n"
                     "    \"lon\": -122.4194\n"
                     "  },\n"
                     "  \"weather\": null,\n"
                     "  \"earthquakes\": []\n"
                     "}");
        // Only the end of the line is compared, because what stands before the bracket is not
        // known here. The log and the preview word the same save differently, so each has its own
        // check.
        QVERIFY(h.log_lines().last().endsWith(
            QString::fromStdString("] SAVE snapshot -> " + path.string())));
        QVERIFY(
            child<QPlainTextEdit>(app, "preview")
                ->toPlainText()
                .endsWith(QString::fromStdString("] SNAPSHOT: Saved: " + path.string() + "\n")));
    }

    void eventsWeatherAndEscapes() {
        AppHarness h;
        // Has to be written before start() for the app to come up with this label. The file names
        // no coordinates, so the expected text still has the default ones.
        testing::write_bytes(h.env.config_path(),
                             "{\"location_label\": \"M\\u00fcnchen \\ud83c\\udf27\"}");
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        WeatherSnapshot weather = sample_weather(1.0, 2.0);
        // The saved weather is this raw object and not the sample's other fields. "zeta" is set
        // before "alpha" to show that keys keep the order they were set in and are not sorted.
        weather.raw = JsonObject{};
        weather.raw->set("zeta", 1.5);
        weather.raw->set("alpha", JsonArray{Json(1), Json(nullptr)});
        QVERIFY(h.deliver({weather}));
        // The second event has neither magnitude nor depth. Both keys must still be written, as
        // null, and not be left out or turned into 0.
        QVERIFY(h.deliver(
            {std::vector<QuakeEvent>{sample_quake(2.5, "Z\u00fcrich", 10.0, "https://q.test/1"),
                                     sample_quake(std::nullopt, "Nowhere", std::nullopt, "")}}));
        const auto path = h.dir() / "full.json";
        h.dialogs->expect(ExpectSave{"Save Snapshot", QString::fromStdString(path.string())});
        click_save(app);
        const std::string text = file_bytes(path);
        // Starts at the location, so that the time of saving, which differs from run to run, stays
        // out of the comparison.
        const std::string expected_tail =
            "  \"location\": {\n"
            "    \"label\": \"M\\u00fcnchen \\ud83c\\udf27\",\n"
            "    \"lat\": 37.7749,\n"
            "    \"lon\": -122.4194\n"
            "  },\n"
            "  \"weather\": {\n"
            "    \"zeta\": 1.5,\n"
            "    \"alpha\": [\n"
            "      1,\n"
            "      null\n"
            "    ]\n"
            "  },\n"
            "  \"earthquakes\": [\n"
            "    {\n"
            "      \"time_utc\": \"2024-05-01 12:34:56 UTC\",\n"
            "      \"mag\": 2.5,\n"
            "      \"place\": \"Z\\u00fcrich\",\n"
            "      \"depth_km\": 10.0,\n"
            "      \"lat\": 38.1234,\n"
            "      \"lon\": -122.5678,\n"
            "      \"url\": \"https://q.test/1\"\n"
            "    },\n"
            "    {\n"
            "      \"time_utc\": \"2024-05-01 12:34:56 UTC\",\n"
            "      \"mag\": null,\n"
            "      \"place\": \"Nowhere\",\n"
            "      \"depth_km\": null,\n"
            "      \"lat\": 38.1234,\n"
            "      \"lon\": -122.5678,\n"
            "      \"url\": \"\"\n"
            "    }\n"
            "  ]\n"
            "}";
        // The size is tested first because the subtraction is unsigned: for a shorter text it
        // would wrap round, and compare() would throw on a position past the end.
        QVERIFY2(text.size() > expected_tail.size() &&
                     text.compare(text.size() - expected_tail.size(), expected_tail.size(),
                                  expected_tail) == 0,
                 text.c_str());
    }

    void realFeedKeepsTheNewestTwoHundred() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        std::vector<QuakeEvent> feed =
            quakes_from_feed(parse_json(testing::fixture("usgs_all_week.geojson")));
        // Makes the list exactly 350 long, 150 more than the 200 events the snapshot should hold,
        // so the limit is really reached.
        feed.resize(350);
        QVERIFY(h.deliver({feed}));
        QVERIFY(h.deliver(
            {weather_from_answer(parse_json(testing::fixture("open_meteo_current_london.json")),
                                 "London", 51.5, -0.12, utc_now())}));
        const auto path = h.dir() / "week.json";
        h.dialogs->expect(ExpectSave{"Save Snapshot", QString::fromStdString(path.string())});
        click_save(app);
        const Json saved = parse_json(file_bytes(path));
        const JsonArray& quakes = saved.find("earthquakes")->as_array();
        // A failed QCOMPARE leaves the test, so index 199 below is known to be in range.
        QCOMPARE(quakes.size(), std::size_t{200});
        // The feed's first and 200th events, as the week answer gives them.
        const struct {
            std::size_t index;
            const char* place;
            const char* time;
        } known[] = {
            {0, "11km W of Y, Alaska", "2014-04-15 11:49:27 UTC"},
            {199, "10km W of Cobb, California", "2014-04-14 12:29:12 UTC"},
        };
        for (const auto& k : known) {
            QCOMPARE(quakes[k.index].find("place")->as_string(), std::string(k.place));
            QCOMPARE(quakes[k.index].find("time_utc")->as_string(), std::string(k.time));
        }
        // Checks the whole order against the feed's first 200 places; the two known events alone
        // would not notice a swap between them.
        for (std::size_t i = 0; i < quakes.size(); ++i)
            QCOMPARE(quakes[i].find("place")->as_string(), feed[i].place);
        // Compares parsed values and not text, so number formatting and indent play no part. The
        // place name and coordinates given to weather_from_answer must not turn up in the saved
        // weather.
        QCOMPARE(*saved.find("weather"),
                 parse_json(testing::fixture("open_meteo_current_london.json")));
    }

    void aWeatherAnswerThatWasNoObject() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // The answer is valid JSON but an array. The snapshot then wraps it under a "raw" key, so
        // that "weather" is still an object.
        QVERIFY(h.deliver({weather_from_answer(parse_json("[1, 2]"), "X", 1.0, 2.0, utc_now())}));
        const auto path = h.dir() / "array.json";
        h.dialogs->expect(ExpectSave{"Save Snapshot", QString::fromStdString(path.string())});
        click_save(app);
        QVERIFY(file_bytes(path).find(
                    "  \"weather\": {\n    \"raw\": [\n      1,\n      2\n    ]\n  },\n") !=
                std::string::npos);
    }

    void theDocumentIsTheClicksEvenWhileTheDialogIsOpen() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const auto path = h.dir() / "click.json";
        // The callback runs while the dialog is open, after the click but before the file is
        // written. A failed QVERIFY in it returns from the callback only; the test is marked as
        // failed but carries on.
        h.dialogs->expect(
            ExpectSave{"Save Snapshot", QString::fromStdString(path.string()), [&] {
                           QVERIFY(h.deliver({std::vector<QuakeEvent>{sample_quake(3.0)}}));
                           QVERIFY(h.deliver({sample_weather(1.0, 2.0)}));
                       }});
        click_save(app);
        // Shows that the app did take the event in, so the empty list in the file means the
        // document was put together before the dialog opened.
        QCOMPARE(app->core().quakes().all().size(), std::size_t{1});
        const Json saved = parse_json(file_bytes(path));
        QVERIFY(saved.find("weather")->is_null());
        QVERIFY(saved.find("earthquakes")->as_array().empty());
    }

    void cancelLeavesNothing() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // Taken after settle(), so that whatever start-up writes is already in the listing and in
        // the line count.
        const auto before = folder_entries(h.dir().path());
        const int lines = h.log_lines().size();
        h.dialogs->expect(ExpectSave{"Save Snapshot", ""});
        click_save(app);
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(folder_entries(h.dir().path()), before);
        QCOMPARE(h.log_lines().size(), lines);
        QVERIFY(!child<QPlainTextEdit>(app, "preview")->toPlainText().contains("SNAPSHOT"));
    }

    void aFolderInTheWayFailsAndLeavesNoFile() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const auto target = h.dir() / "taken.json";
        // A directory with the chosen name cannot be replaced by a file, which makes the save fail
        // without touching any permissions.
        std::filesystem::create_directory(target);
        const auto before = folder_entries(h.dir().path());
        const int lines = h.log_lines().size();
        h.dialogs->expect(ExpectSave{"Save Snapshot", QString::fromStdString(target.string())});
        // Queued second because the error box follows the save dialog; it is also why shown.back()
        // is the error below.
        h.dialogs->expect(ExpectError{"Save Failed"});
        click_save(app);
        QVERIFY(h.dialogs->all_used());
        QCOMPARE(h.dialogs->shown.back().text, QString("Is a directory"));
        // An unchanged listing also rules out a half-written or temporary file left beside the
        // target.
        QCOMPARE(folder_entries(h.dir().path()), before);
        QVERIFY(std::filesystem::is_directory(target));
        QCOMPARE(h.log_lines().size(), lines);
        QVERIFY(!child<QPlainTextEdit>(app, "preview")->toPlainText().contains("SNAPSHOT"));
    }

    void replacingAFileIsAllOrNothing() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        const auto path = h.dir() / "old.json";
        testing::write_bytes(path, "an older snapshot");
        h.dialogs->expect(ExpectSave{"Save Snapshot", QString::fromStdString(path.string())});
        click_save(app);
        QVERIFY(file_bytes(path).starts_with("{\n  \"app\": {"));
        // The exact listing shows that nothing but the new file and the data folder remains once
        // the old content has been replaced.
        QCOMPARE(folder_entries(h.dir().path()),
                 (std::vector<std::string>{".Nimbrel", "old.json"}));
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(SnapshotTest)
#include "snapshot_test.moc"
