// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>
#include <future>

#include "feeds/fetch_worker.h"
#include "feeds/fetcher.h"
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

    // Each feed fetched when its interval (never below the feed's floor) has passed since its
    // last fetch or answer; what the workers put in the queue goes to each kind's signal.
    void theSchedulerFetchesWhatIsDueAndHandsOnWhatCame() {
        auto queue = std::make_shared<ResultQueue>();
        auto now = std::make_shared<double>(1000.0);
        FeedScheduler feeds(std::make_shared<Fetcher>(queue, [](const std::string&) {}), queue,
                            [now] { return *now; });
        feeds.set_job(Feed::Weather,
                      [queue](const Fetcher&) { queue->put({sample_weather(9.0, 3.0)}); });
        feeds.set_interval(Feed::Weather, 1);  // the weather's floor is 5 s
        QSignalSpy arrived(&feeds, &FeedScheduler::weather_arrived);
        QSignalSpy failed(&feeds, &FeedScheduler::fetch_failed);
        QSignalSpy other(&feeds, &FeedScheduler::other_place_answered);

        feeds.check_due();  // never fetched: due
        QCOMPARE(feeds.last_fetch(Feed::Weather), 1000.0);
        QTRY_VERIFY((feeds.pump(), arrived.count() == 1));
        *now += 3;
        feeds.check_due();
        QCOMPARE(feeds.last_fetch(Feed::Weather), 1000.0);
        *now += 3;
        feeds.check_due();
        QCOMPARE(feeds.last_fetch(Feed::Weather), 1006.0);
        QTRY_VERIFY((feeds.pump(), arrived.count() == 2));

        queue->put({std::string("Weather fetch failed: timed out")});
        queue->put({ForecastResult{1, 2, std::nullopt, "HTTP 503"}, OTHER_PLACE_TAG});
        feeds.pump();
        QCOMPARE(failed.count(), 1);
        QCOMPARE(other.count(), 1);
        // Another place's answer counts for no schedule of the watched place's.
        QCOMPARE(feeds.last_fetch(Feed::Forecast), 1000.0);

        // Stopped: nothing is fetched, and what still arrives is dropped.
        feeds.stop();
        *now += 100;
        feeds.check_due();
        QCOMPARE(feeds.last_fetch(Feed::Weather), 1006.0);
        queue->put({sample_weather(9.0, 3.0)});
        feeds.pump();
        QCOMPARE(arrived.count(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(fetch_workers_in_flight(), 0, 5000);
        QVERIFY(join_finished_fetch_workers());
    }

    // A feed whose fetches hang is asked at most twice at once.
    void atMostTwoFetchesOfAFeedAtOnce() {
        auto queue = std::make_shared<ResultQueue>();
        FeedScheduler feeds(std::make_shared<Fetcher>(queue, [](const std::string&) {}), queue,
                            [] { return 0.0; });
        std::promise<void> release;
        feeds.set_job(Feed::Quakes,
                      [gate = release.get_future().share()](const Fetcher&) { gate.wait(); });
        for (int i = 0; i < 3; ++i) feeds.fetch(Feed::Quakes);
        QCOMPARE(feeds.in_flight(Feed::Quakes), MAX_FETCHES_IN_FLIGHT);
        // A new job (Apply Settings, a new place) does not start the count anew.
        std::atomic<int> started = 0;
        for (int i = 0; i < 8; ++i) {
            feeds.set_job(Feed::Quakes, [&started](const Fetcher&) { ++started; });
            feeds.fetch(Feed::Quakes);
        }
        QCOMPARE(feeds.in_flight(Feed::Quakes), MAX_FETCHES_IN_FLIGHT);
        QCOMPARE(started.load(), 0);
        // But what was chosen last is asked once a fetch has ended, and only once.
        release.set_value();
        QTRY_VERIFY((feeds.pump(), started.load() == 1));
        QTRY_COMPARE(feeds.in_flight(Feed::Quakes), 0);
        feeds.pump();
        QCOMPARE(started.load(), 1);
        feeds.fetch(Feed::Quakes);
        QTRY_COMPARE(feeds.in_flight(Feed::Quakes), 0);
        QTRY_COMPARE_WITH_TIMEOUT(fetch_workers_in_flight(), 0, 5000);
        QVERIFY(join_finished_fetch_workers());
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
