// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <thread>

#include "feeds/fetch_worker.h"
#include "feeds/http_client.h"
#include "foundation/settings/config_store.h"
#include "foundation/text/values.h"
#include "support/app_harness.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/widget_lookup.h"
#include "views/logs_tab.h"

using namespace nimbrel;
using nimbrel::testing::AppHarness;

// Runs the application window inside the test process and checks its defaults, config loading,
// saving on close, logging and fetch scheduling. Each test builds its own AppHarness, puts any
// config file, clock or data folder in h.env before h.start(), and then reads the window, the log
// lines or the saved file. Feed behaviour is driven by posting results to the feeds' queue,
// setting last-fetch times or moving the clock. Workers and timers act while the event loop turns,
// so their effects are polled for with a time limit.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest calls this once before the first test, so the HTTP set-up is done before any window
    // starts a fetch on a worker thread.
    void initTestCase() { http_global_init(); }

    void opensTitledAtItsSize() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QCOMPARE(app->windowTitle(), QString("Nimbrel  |  v1.0.0"));
        QCOMPARE(app->size(), QSize(1220, 760));
        QCOMPARE(app->minimumSize(), QSize(1040, 680));
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
    }

    void defaultsFromAnEmptyFolder() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QCOMPARE(app->core().settings().values().location_label, std::string("SF Bay (Default)"));
        QCOMPARE(app->core().settings().values().lat, 37.7749);
        QCOMPARE(app->core().settings().values().lon, -122.4194);
        QCOMPARE(app->core().settings().values().refresh_weather_sec, std::int64_t{120});
        QCOMPARE(app->core().settings().values().refresh_quakes_sec, std::int64_t{180});
        QCOMPARE(app->core().settings().values().mag_alert_threshold, 5.0);
        // The parsed file and the values in force are kept apart: with no file the first is empty
        // while the second holds the defaults checked above.
        QVERIFY(app->core().settings().cfg().empty());
        QVERIFY(!app->core().weather().reading());
        QVERIFY(app->core().quakes().all().empty());
        const QStringList lines = h.log_lines();
        // At least two, not exactly two, because fetch lines may already follow. BOOT and CONFIG
        // come first in any case.
        QVERIFY(lines.size() >= 2);
        QVERIFY(lines[0].endsWith("] BOOT Nimbrel v1.0.0"));
        QVERIFY(lines[1].endsWith("] CONFIG lat=37.7749 lon=-122.4194 label='SF Bay (Default)'"));
    }

    // Values of a near type are converted, not refused: 38 becomes 38.0, the text "-3.5" a number,
    // 90.7 is cut to 90 and " 0 " is read without its spaces. A null counts as absent, so the
    // threshold keeps its default of 5.0.
    void valuesFromAGivenConfig() {
        AppHarness h;
        testing::write_bytes(h.env.config_path(),
                             R"({"extra": {"keep": [1]}, "lat": 38, "lon": "-3.5",
                                 "location_label": "Bergen", "refresh_weather_sec": 90.7,
                                 "refresh_quakes_sec": " 0 ", "mag_alert_threshold": null})");
        NimbrelApp* app = h.start();
        QCOMPARE(app->core().settings().values().lat, 38.0);
        QCOMPARE(app->core().settings().values().lon, -3.5);
        QCOMPARE(app->core().settings().values().location_label, std::string("Bergen"));
        QCOMPARE(app->core().settings().values().refresh_weather_sec, std::int64_t{90});
        // The zero is kept as read. The lower bound on an interval is applied when the refresh
        // check decides, as refreshCheckHonoursTheFloors shows.
        QCOMPARE(app->core().settings().values().refresh_quakes_sec, std::int64_t{0});
        QCOMPARE(app->core().settings().values().mag_alert_threshold, 5.0);
        QVERIFY(h.log_lines().at(1).endsWith("] CONFIG lat=38.0 lon=-3.5 label='Bergen'"));
    }

    // Keys already in the file keep their place, even one the program does not know, and missing
    // settings are added after them in table order. So lat comes before location_label here, and
    // 38 is written back as 38.0.
    void closingWritesTheSixSettingsInOrder() {
        AppHarness h;
        testing::write_bytes(h.env.config_path(), R"({"extra": true, "lat": 38})");
        // A QPointer turns null when the window is destroyed, which lets the test see the
        // deletion; a plain pointer would dangle.
        QPointer<NimbrelApp> app = h.start();
        app->show();
        app->close();
        QCOMPARE(h.config_text(), std::string("{\n"
                                              "  \"extra\": true,\n"
                                              "  \"lat\": 38.0,\n"
                                              "  \"location_label\": \"SF Bay (Default)\",\n"
                                              "  \"lon\": -122.4194,\n"
                                              "  \"refresh_weather_sec\": 120,\n"
                                              "  \"refresh_quakes_sec\": 180,\n"
                                              "  \"mag_alert_threshold\": 5.0\n"
                                              "}"));
        QVERIFY(h.log_lines().last().endsWith("] SHUTDOWN requested"));
        QTRY_VERIFY_WITH_TIMEOUT(app.isNull(), 2000);  // the window is destroyed
    }

    void nothingRunsOnTheUiThreadAfterTheCloseHook() {
        AppHarness h;
        QPointer<NimbrelApp> app = h.start();
        // The start-up fetches have to be over first, since a line logged by one of them after the
        // close would follow SHUTDOWN and upset the checks on the last line.
        QVERIFY(h.settle());
        // This result stays in the queue because no event loop runs before the close. If pump()
        // still worked afterwards, the quake list would no longer be empty.
        app->core().feeds().queue()->put(
            {std::vector<QuakeEvent>{QuakeEvent{TimePoint{}, 1.0, "late", 2.0, 0, 0, ""}}});
        app->core().feeds().set_last_fetch(Feed::Weather, 0);  // a weather fetch is due
        app->close();
        // Timers that fire before the window is gone find it closing and do nothing.
        app->core().feeds().pump();
        app->core().feeds().check_due();
        QVERIFY(app->core().quakes().all().empty());
        QVERIFY(h.log_lines().last().endsWith("] SHUTDOWN requested"));
        app->nb()->setCurrentWidget(app->tab_logs());  // as the user reads it
        auto* log_view = testing::child<QPlainTextEdit>(app, "log_text");
        const QString view = log_view->toPlainText();
        QVERIFY(view.endsWith("] SHUTDOWN requested\n"));
        // A worker's line after the close reaches the file only.
        std::thread([&app] { app->log("FETCH after close"); }).join();
        // After join() whatever the worker posted is already queued. Delivering only MetaCall
        // events runs the window's queued calls but leaves its deferred deletion pending, so app
        // and log_view still exist for the comparison below.
        QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);  // not yet the deletion
        QVERIFY(h.log_lines().last().endsWith("] FETCH after close"));
        QCOMPARE(log_view->toPlainText(), view);
        QTRY_VERIFY_WITH_TIMEOUT(app.isNull(), 2000);
    }

    void runsOnWithoutADataFolder() {
        testing::TempDir work;
        const QString before = QDir::currentPath();
        // With an empty data folder, a path such as data_dir / "config.json" becomes relative and
        // would land in the current folder. An empty scratch folder as the current one makes any
        // such write visible at the end.
        QDir::setCurrent(QString::fromStdString(work.path().string()));
        {
            // The inner scope destroys the harness before the folder is checked, so files written
            // during teardown count too.
            AppHarness h;
            h.env.data_dir.clear();  // no home folder was found
            QPointer<NimbrelApp> app = h.start();
            QTRY_COMPARE_WITH_TIMEOUT(
                testing::child<QLabel>(app, "status_line")->text().startsWith("EOC STATUS: ERROR"),
                true, 3000);
            // The expected dialog is registered before the click, because it is raised and
            // answered before mouseClick returns.
            h.dialogs->expect(testing::ExpectError{"Open Folder Failed"});
            QTest::mouseClick(testing::child<QPushButton>(app, "btn_open_data_folder"),
                              Qt::LeftButton);
            QVERIFY(h.dialogs->all_used());
            app->close();
            QTRY_VERIFY_WITH_TIMEOUT(app.isNull(), 2000);
        }
        QDir::setCurrent(before);
        QVERIFY(std::filesystem::is_empty(work.path()));
    }

    // With no earlier file there are no positions to keep, so the table order alone decides and
    // location_label leads.
    void firstRunFileHoldsTheKeysInTableOrder() {
        AppHarness h;
        h.start()->close();
        QCOMPARE(h.config_text(), std::string("{\n"
                                              "  \"location_label\": \"SF Bay (Default)\",\n"
                                              "  \"lat\": 37.7749,\n"
                                              "  \"lon\": -122.4194,\n"
                                              "  \"refresh_weather_sec\": 120,\n"
                                              "  \"refresh_quakes_sec\": 180,\n"
                                              "  \"mag_alert_threshold\": 5.0\n"
                                              "}"));
    }

    // A failed fetch leaves no fetch time, so the first refresh check still finds both feeds due
    // after the start-up fetches: two feeds, two fetches each, four in all.
    void eachFeedIsFetchedTwiceAtStartUp() {
        AppHarness h;
        h.start();
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("FETCH weather"), 2, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("FETCH quakes"), 2, 1000);
        // Both failed at once (closed port): four ERROR lines, and no fetch time stamped by them.
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR "), 4, 3000);
        QCOMPARE(h.count_logged("ERROR Weather fetch failed: "), 2);
        QCOMPARE(h.count_logged("ERROR Quakes fetch failed: "), 2);
        // One more refresh check, two minutes before anything falls due, starts nothing.
        h.app()->core().feeds().check_due();
        QCOMPARE(h.count_logged("FETCH "), 4);
    }

    // The running check, not a call: with intervals above the floors, a feed falls due by its
    // own interval (a floor would make the weather due here too).
    // Refresh All and each tab's refresh button ask at once, whatever the schedule says.
    void refreshButtonsFetchAtOnce() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QVERIFY(h.settle());
        // The counts are running totals in one window, so the rows depend on their order. Both
        // feeds start at 2 from start-up; the weather button gives 3 and 2, the quakes button 3
        // and 3, and the last one raises both to 4.
        const struct {
            const char* button;
            int weather;
            int quakes;
        } clicks[] = {
            {"btn_refresh_weather", 3, 2},
            {"btn_refresh_quakes", 3, 3},
            {"btn_fetch_all", 4, 4},
        };
        for (const auto& c : clicks) {
            testing::click(app, c.button);
            // Workers write the FETCH line as they start.
            QTRY_COMPARE(h.count_logged("FETCH weather"), c.weather);
            QTRY_COMPARE(h.count_logged("FETCH quakes"), c.quakes);
        }
    }

    void theRunningCheckStartsWhatIsDue() {
        AppHarness h;
        TimePoint now = utc_now();
        // The clock reads `now` by reference, so moving the variable moves the program's time
        // without a real wait of 30 seconds.
        h.env.clock = [&now] { return now; };
        testing::write_bytes(h.env.config_path(),
                             R"({"refresh_weather_sec": 30, "refresh_quakes_sec": 40})");
        h.start();
        QVERIFY(h.settle());  // the first check has stamped both feeds at `now`
        // 30.5 s is past the weather interval of 30 but short of the 40 for quakes, so only the
        // weather count may rise.
        now += std::chrono::milliseconds(30'500);
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("FETCH weather"), 3, 2000);
        QCOMPARE(h.count_logged("FETCH quakes"), 2);
        now += std::chrono::seconds(10);  // 40.5 s after the stamp
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("FETCH quakes"), 3, 2000);
        // Weather was stamped again at 30.5 s and is now only 10 s old, well under its 30, so its
        // count stays.
        QCOMPARE(h.count_logged("FETCH weather"), 3);
    }

    void pumpAppliesEveryWaitingResultInPostingOrder() {
        AppHarness h;
        TimePoint now = utc_now();
        h.env.clock = [&now] { return now; };
        NimbrelApp* app = h.start();
        // Waits for all four start-up failures, so that none of their lines can fall among the
        // three checked at the end.
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR "), 4, 3000);
        const double stamped = app->core().feeds().last_fetch(Feed::Quakes);
        // One second forward makes a new stamp differ from the old one.
        now += std::chrono::seconds(1);
        QuakeEvent first{TimePoint{}, 1.0, "first", std::nullopt, 0, 0, ""};
        QuakeEvent second{TimePoint{}, 2.0, "second", std::nullopt, 0, 0, ""};
        app->core().feeds().queue()->put({std::vector<QuakeEvent>{first}});
        app->core().feeds().queue()->put({std::string("Quakes fetch failed: test")});
        app->core().feeds().queue()->put({std::vector<QuakeEvent>{second, first}});
        // The last list stands as posted. Appending to the earlier one would give three entries
        // with `first` at the head.
        QTRY_COMPARE_WITH_TIMEOUT(app->core().quakes().all().size(), std::size_t{2}, 1000);
        QCOMPARE(app->core().quakes().all()[0].place, std::string("second"));
        QCOMPARE(app->core().feeds().last_fetch(Feed::Quakes), stamped + 1);
        const QStringList lines = h.log_lines();
        QVERIFY(lines[lines.size() - 3].endsWith("] OK quakes count=1"));
        QVERIFY(lines[lines.size() - 2].endsWith("] ERROR Quakes fetch failed: test"));
        QVERIFY(lines[lines.size() - 1].endsWith("] OK quakes count=2"));
    }

    void errorResultStampsNothing() {
        AppHarness h;
        NimbrelApp* app = h.start();
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR "), 4, 3000);
        const double weather = app->core().feeds().last_fetch(Feed::Weather);
        const double quakes = app->core().feeds().last_fetch(Feed::Quakes);
        app->core().feeds().queue()->put({std::string("Weather fetch failed: x")});
        // The log line shows that the posted error has been handled; comparing the fetch times
        // earlier would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR Weather fetch failed: x"), 1, 1000);
        QCOMPARE(app->core().feeds().last_fetch(Feed::Weather), weather);
        QCOMPARE(app->core().feeds().last_fetch(Feed::Quakes), quakes);
        QVERIFY(!app->core().weather().reading());
    }

    void refreshCheckHonoursTheFloors() {
        AppHarness h;
        const TimePoint now = utc_now();
        // The clock is frozen by value, so a feed fetched by the check is stamped with exactly `t`
        // and can be compared with ==.
        h.env.clock = [now] { return now; };
        testing::write_bytes(h.env.config_path(),
                             R"({"refresh_weather_sec": 1, "refresh_quakes_sec": -5})");
        NimbrelApp* app = h.start();
        QTRY_COMPARE_WITH_TIMEOUT(h.count_logged("ERROR "), 4, 3000);
        const double t = std::chrono::duration<double>(now.time_since_epoch()).count();
        struct Case {
            double weather_age, quakes_age;
            bool weather_due, quakes_due;
        };
        // The configured 1 and -5 give way to floors of 5 s for weather and 10 s for quakes, and
        // an age equal to the floor is already due. Both stamps are set anew for each case, so no
        // case depends on the one before.
        for (const Case c : {Case{4.9, 9.9, false, false}, Case{5.0, 10.0, true, true},
                             Case{5.1, 9.9, true, false}}) {
            app->core().feeds().set_last_fetch(Feed::Weather, t - c.weather_age);
            app->core().feeds().set_last_fetch(Feed::Quakes, t - c.quakes_age);
            app->core().feeds().check_due();
            // A feed that is due is fetched and stamped with the clock's time.
            QCOMPARE(app->core().feeds().last_fetch(Feed::Weather) == t, c.weather_due);
            // A feed that is not due keeps the stamp set above, `t` less its age, and so differs
            // from `t`.
            QCOMPARE(app->core().feeds().last_fetch(Feed::Quakes) == t, c.quakes_due);
        }
    }
};

// These tests create widgets and need a QApplication, which QTEST_MAIN provides and the guiless
// variant does not.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
