// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <optional>

#include "shell/app/feed_scheduler.h"
#include "shell/archive/archive_keeper.h"
#include "shell/archive/archive_watch.h"
#include "shell/places/other_places.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "support/sample_records.h"
#include "support/temp_dir.h"

using namespace nimbrel;
using namespace std::chrono_literals;
using nimbrel::testing::sample_quake;
using nimbrel::testing::sample_weather;

namespace {

// The archive's owner with what it keeps for and hands to, on a folder of the test's.
struct Kept {
    // On a folder of its own, or on one given to be opened again.
    explicit Kept(const std::optional<std::filesystem::path>& folder = std::nullopt)
        : dir(folder.value_or(own.path())) {}

    testing::TempDir own;
    std::filesystem::path dir;
    SaveQueue saves;
    SettingsModel settings{dir / "config.json", saves};
    FeedScheduler feeds{nullptr, std::make_shared<ResultQueue>(), [] { return 0.0; }};
    PlaceWeather watched{{settings.values().lat, settings.values().lon}};
    OtherPlaces others;
    QuakeWatch quakes{nullptr, 0ms};
    ArchiveKeeper keeper{dir / "archive.sqlite", {}};
    ArchiveWatch watch{keeper, feeds, settings, watched, others, quakes};
};

WeatherSnapshot reading_here(const Settings& s) {
    WeatherSnapshot w = sample_weather(9.5, 20.0);
    w.lat = s.lat;
    w.lon = s.lon;
    return w;
}

}  // namespace

class ArchiveWatchTest : public QObject {
    Q_OBJECT

  private slots:
    // What the feeds hand on is kept, and at the next start stands in for each part and the
    // feed until this run's answers come; the file is looked over once.
    void whatWasHeardStandsInAtTheNextStart() {
        testing::TempDir dir;
        {
            Kept before(dir.path());
            emit before.feeds.weather_arrived(reading_here(before.settings.values()));
            const auto events = std::make_shared<const std::vector<QuakeEvent>>(
                std::vector{sample_quake(5.5, "near the bay")});
            emit before.feeds.quakes_arrived(events, "", {});
            before.keeper.wait_idle();
        }
        Kept after(dir.path());
        QVERIFY(!after.watched.reading());
        QSignalSpy applied(&after.watch, &ArchiveWatch::last_known_applied);
        after.watch._read_last_known();
        QVERIFY(applied.wait(5000));
        QVERIFY(after.watched.reading() != nullptr);
        QVERIFY(!after.watched.fresh(PlacePart::Reading));
        QVERIFY(after.quakes.archived_as_of());
        QCOMPARE(after.quakes.all().size(), std::size_t{1});
        QVERIFY(!after.quakes.heard());
    }

    // The Earthquakes tab's archive: only the newest question's answer is shown, and none while
    // the archive is not chosen.
    void theNewestQuestionIsAnswered() {
        Kept k;
        emit k.feeds.quakes_arrived(
            std::make_shared<const std::vector<QuakeEvent>>(std::vector{sample_quake(4.5, "kept")}),
            "", {});
        QSignalSpy answered(&k.watch, &ArchiveWatch::events_answered);
        k.watch._query_archive(std::nullopt, std::nullopt);
        QTest::qWait(100);
        QCOMPARE(answered.count(), 0);  // the archive is not chosen

        Settings s = k.settings.values();
        s.quake_archive = true;
        k.settings.set(s);
        k.watch._query_archive(std::nullopt, std::nullopt);
        k.watch._query_archive(std::nullopt, std::nullopt);
        QTRY_COMPARE(answered.count(), 1);
        QTRY_VERIFY(k.quakes.showing_archive());
        QTest::qWait(100);
        QCOMPARE(answered.count(), 1);
    }

    // The archive's troubles go to the status line once a spell; past days come for the place
    // asked of.
    void itsNoticesAndThePastDays() {
        Kept k;
        QSignalSpy notice(&k.watch, &ArchiveWatch::notice);
        const ArchiveNews unwritable{ArchiveNews::Kind::Unwritable, "disk full"};
        emit k.keeper.told(unwritable);
        emit k.keeper.told(unwritable);
        QCOMPARE(notice.count(), 1);
        emit k.keeper.told({ArchiveNews::Kind::Writable, {}});
        emit k.keeper.told(unwritable);
        QCOMPARE(notice.count(), 2);
        emit k.keeper.told({ArchiveNews::Kind::NotKept, "datatype mismatch"});
        QCOMPARE(notice.last().at(0).value<std::string>(),
                 std::string("The archive could not keep an answer (datatype mismatch)"));

        QSignalSpy past(&k.watch, &ArchiveWatch::past_days_read);
        k.watch._read_past_days({1, 2});
        QVERIFY(past.wait(5000));
        QCOMPARE(*k.watch.past_place(), (GeoPoint{1, 2}));
        QVERIFY(k.watch.past().has_value());
    }
};

QTEST_GUILESS_MAIN(ArchiveWatchTest)
#include "archive_watch_test.moc"
