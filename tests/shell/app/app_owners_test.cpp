// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>

#include "feeds/fetch_worker.h"
#include "feeds/http_client.h"
#include "foundation/files/file_io.h"
#include "shell/app/app_core.h"
#include "support/fixtures.h"
#include "support/offline_environment.h"
#include "support/sample_records.h"
#include "support/temp_dir.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::sample_weather;

namespace {

const TimePoint START = TimePoint(std::chrono::sys_days(std::chrono::year(2027) / 1 / 4)) + 8h;

// Lines of the log file that begin, after their time stamp, with `prefix`.
int logged(const std::filesystem::path& log, const std::string& prefix) {
    int n = 0;
    const std::string text = read_file(log).value_or("");
    for (std::size_t at = 0; (at = text.find("] " + prefix, at)) != std::string::npos; ++at) ++n;
    return n;
}

}  // namespace

class AppOwnersTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { http_global_init(); }

    // The operations clock: the time in UTC and the uptime from when it was made, never less
    // than nothing.
    void theOperationsClock() {
        auto now = std::make_shared<TimePoint>(START);
        OperationsClock clock([now] { return *now; });
        QCOMPARE(clock.lines(START + 3723s).first, QString("UTC: 2027-01-04 09:02:03 UTC"));
        QCOMPARE(clock.lines(START + 3723s).second, QString("Uptime: 01:02:03"));
        QCOMPARE(clock.lines(START - 5s).second, QString("Uptime: 00:00:00"));
        QSignalSpy ticked(&clock, &OperationsClock::ticked);
        clock.start();
        QVERIFY(ticked.wait(2000));
        clock.stop();
    }

    // The core alone, with no window: it starts, takes the results the scheduler hands it,
    // follows a new place and ends.
    void theCoreRunsHeadless() {
        testing::TempDir dir;
        AppEnvironment env = testing::offline_environment(dir / ".Nimbrel");
        const std::filesystem::path log = env.log_path();
        auto core = std::make_unique<AppCore>(env);
        core->start();
        QCOMPARE(logged(log, "BOOT Nimbrel v"), 1);
        QCOMPARE(logged(log, "CONFIG lat=37.7749"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(logged(log, "ERROR ") >= 4, 3000);

        core->feeds().queue()->put({sample_weather(11.0, 4.0)});
        QTRY_VERIFY(core->weather().reading() != nullptr);
        QCOMPARE(logged(log, "OK weather tempC=11.0"), 1);

        // A new place: its weather anew, due at once, measured from.
        FeedScheduler& feeds = core->feeds();
        core->settings().apply_location("Elsewhere", 10, 20);
        QCOMPARE(core->weather().place(), (GeoPoint{10, 20}));
        QCOMPARE(feeds.last_fetch(Feed::Weather), 0.0);
        QCOMPARE(feeds.last_fetch(Feed::Quakes), 0.0);
        QCOMPARE(core->quakes().arranged().here(), (GeoPoint{10, 20}));

        // A new list of places is asked for at once.
        core->settings().add_place({"Office", 51.5, -0.12});
        QVERIFY(feeds.last_fetch(Feed::PlacesWeather) > 0);
        QCOMPARE(core->others().size(), std::size_t{1});

        core->shut_down();
        QCOMPARE(logged(log, "SHUTDOWN requested"), 1);
        QVERIFY(read_file(env.config_path()).value_or("").find("Elsewhere") != std::string::npos);
        core.reset();
        // The fetches asked for end against the closed port; none outlives the test.
        QTRY_COMPARE_WITH_TIMEOUT(fetch_workers_in_flight(), 0, 5000);
        QVERIFY(join_finished_fetch_workers());
    }
};

QTEST_GUILESS_MAIN(AppOwnersTest)
#include "app_owners_test.moc"
