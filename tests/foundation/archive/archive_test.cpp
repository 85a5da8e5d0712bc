// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/archive/archive.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <random>
#include <thread>

#include "foundation/archive/archive_schema.h"
#include "support/fixtures.h"
#include "support/sample_records.h"
#include "support/temp_dir.h"

namespace nimbrel {
namespace {

using namespace std::chrono;

// 2026-12-17 00:00 UTC.
const TimePoint DAY = TimePoint(sys_days(year(2026) / December / 17));
const GeoPoint LONDON{51.5072, -0.1276};
const GeoPoint BERLIN{52.52, 13.41};

// Reads the first column of the first row, so the query has to give one. An aggregate such as
// count(*) does, even over an empty table.
std::int64_t count(SQLite::Database& db, const std::string& sql) {
    return db.execAndGet(sql).getInt64();
}

// The time of the fetch and the service's own text for the time are given apart, so a test can
// fetch the same reading twice: fetched at 00:02 and at 00:04, both saying 00:00.
WeatherSnapshot reading_at(GeoPoint place, TimePoint fetched, std::string time, double temp) {
    WeatherSnapshot r = testing::sample_weather(temp, 10.0);
    r.lat = place.lat;
    r.lon = place.lon;
    r.fetched_at_utc = fetched;
    r.time_iso = std::move(time);
    return r;
}

// The page's address is built from the identity, so two calls with the same `id` describe one
// event and two identities never share a page. `updated` may be empty, for a feed that gives no
// revision time.
QuakeEvent quake(const std::string& id, double mag, TimePoint time,
                 std::optional<TimePoint> updated, std::string status = "automatic") {
    QuakeEvent e = testing::sample_quake(mag, "near " + id);
    e.time_utc = time;
    e.id = id;
    e.url = "https://earthquake.usgs.gov/earthquakes/eventpage/" + id;
    e.updated_utc = updated;
    e.status = std::move(status);
    return e;
}

// `count` hours from the hour of `fetched`, temperatures from `base` up by one an hour.
Forecast forecast_at(GeoPoint place, TimePoint fetched, int count, double base) {
    // With `base` set to the count of hours since DAY, a temperature tells which hour it belongs
    // to: fetched at DAY + 24 h with base 24, hours[5] is hour 29 and has 29 degrees. Two
    // forecasts built so agree wherever they overlap, until a test changes an hour.
    Forecast fc;
    fc.fetched_at_utc = fetched;
    fc.lat = place.lat;
    fc.lon = place.lon;
    const TimePoint first = floor<hours>(fetched);
    for (int i = 0; i < count; ++i)
        fc.hours.push_back({first + hours(i), base + i, 10, 0.0, 3, 15.0, 25.0});
    return fc;
}

// GoogleTest makes a new fixture for each test, so each starts in an empty folder. An archive made
// in a test's body is closed before `dir_` goes, since the body's locals are destroyed before the
// fixture.
class ArchiveTest : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return dir_ / ARCHIVE_FILE_NAME; }
    testing::TempDir dir_;
};

// Looks at the file through a plain SQLite connection once the archive is closed. Both settings
// outlast the connection that made them: WAL is recorded in the file, and auto_vacuum has to be
// chosen before the first table is made, or it takes a full VACUUM to change.
TEST_F(ArchiveTest, NewFileIsWalWithTheCurrentLayout) {
    { Archive archive(file()); }
    SQLite::Database db(file());
    EXPECT_EQ(archive_version(db), ARCHIVE_SCHEMA_VERSION);
    EXPECT_EQ(db.execAndGet("PRAGMA journal_mode").getString(), "wal");
    EXPECT_EQ(db.execAndGet("PRAGMA auto_vacuum").getInt(), 2);  // incremental
}

// A new archive and its -wal and -shm are the user's alone, whatever new files get.
TEST_F(ArchiveTest, ANewFileIsPrivate) {
    // A mask of 022 would give a plain new file mode 0644, so the 0600 looked for below has to
    // come from the archive itself. The old mask is put back at once, as it belongs to the whole
    // process and not to this test.
    const mode_t was = ::umask(022);
    // Stays open through the loop: SQLite removes the -wal and -shm files when the last connection
    // closes.
    Archive archive(file());
    ::umask(was);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path path = file();
        path += suffix;
        // A file that does not exist fails here too, for its status carries no owner read and
        // write permission.
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << suffix;
    }
}

// A second connection opening the same new file while the first makes its tables (a look at
// the archive while the program's writer opens it) finds them made, rather than making them again.
TEST_F(ArchiveTest, TwoOpeningANewFileAtOnceBothFindItsLayout) {
    // Whether the two openings overlap is a matter of timing, so it is tried twenty times, each
    // with a path that has no file yet.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::filesystem::path path = dir_ / ("new-" + std::to_string(attempt) + ".sqlite");
        // A starting line: each thread counts itself in and spins until both are there, so that
        // the two constructors begin as near together as can be. Starting a thread takes long
        // enough that the other might otherwise be done by then.
        std::atomic<int> ready = 0;
        // One slot for each thread, read after the join, so no lock is needed. The assertions stay
        // in the test's own thread, where a fatal one can leave the test.
        std::array<std::string, 2> failures;
        auto open = [&](std::size_t which) {
            ++ready;
            while (ready < 2) std::this_thread::yield();
            // An exception that left the second thread's function would end the whole process, so
            // the archive's error is turned into text and reported after the join.
            try {
                Archive archive(path);
                if (archive.schema_version() != ARCHIVE_SCHEMA_VERSION) failures[which] = "version";
            } catch (const ArchiveError& e) {
                failures[which] = e.what();
            }
        };
        std::thread other(open, 1);
        open(0);
        other.join();
        ASSERT_EQ(failures[0], "") << "attempt " << attempt;
        ASSERT_EQ(failures[1], "") << "attempt " << attempt;
    }
}

// Builds a file in the layout of version 1, fills it by hand, then opens it as an Archive, which
// has to bring it up to date. The hand-written SQL must go on matching version 1, whatever later
// versions change.
TEST_F(ArchiveTest, VersionOneFileIsMigratedWithWhatItHeld) {
    {
        SQLite::Database db(file(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        ASSERT_TRUE(migrate_archive(db, 1));
        // The place's id is set by hand, as the reading and the warning below refer to it as place
        // 1. Its position equals LONDON, by which the archive is asked for both afterwards.
        db.exec("INSERT INTO places (id, lat, lon, label) VALUES (1, 51.5072, -0.1276, 'London')");
        db.exec(
            "INSERT INTO readings (place, time, fetched, temperature_c) VALUES "
            "(1, 1797465600, 1797465700, 6.5)");
        // In this layout a warning names its place in its own row, while the current one keeps
        // places in `warning_places`. Finding the warning through warnings_heard(LONDON) therefore
        // shows that the link was carried over, not just the row. First and last seen lie one
        // hour, 3600 seconds, apart.
        db.exec(
            "INSERT INTO warnings (id, place, event, severity, headline, description, "
            "instruction, area, sent, status, message_type, sender, page, first_seen, "
            "last_seen) VALUES ('w1', 1, 'Gale Warning', 'Moderate', '', '', '', 'Thames', "
            "1797465600, 'Actual', 'Alert', 'Met Office', '', 1797465600, 1797469200)");
    }
    Archive archive(file());
    EXPECT_EQ(archive.schema_version(), ARCHIVE_SCHEMA_VERSION);
    // 1797465600 is DAY, 2026-12-17 00:00 UTC. The range begins and ends on that second and still
    // finds the reading, since both ends count.
    const std::vector<PastReading> kept =
        archive.readings(LONDON, TimePoint(seconds(1797465600)), TimePoint(seconds(1797465600)));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].temperature_c, 6.5);
    const std::vector<OfficialWarning> heard = archive.warnings_heard(LONDON);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, "Gale Warning");
    EXPECT_EQ(heard[0].area, "Thames");
    // The new layout takes new rows.
    archive.store_forecast(forecast_at(LONDON, DAY, 48, 2), DAY);
    EXPECT_EQ(archive.forecasts_made(LONDON, DAY, DAY + hours(47), hours(0)).size(), 48u);
}

// A version above the program's own must be refused before anything is written: the program cannot
// know what the newer layout means. The error's kind tells this apart from damage, for which a
// file may be set aside.
TEST_F(ArchiveTest, FileOfANewerProgramIsLeftAlone) {
    {
        SQLite::Database db(file(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE future (x)");
        db.exec("PRAGMA user_version = 99");
    }
    try {
        Archive archive(file());
        // FAIL() returns from the test, so the checks after the try block run only when the
        // archive was refused.
        FAIL() << "opened";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::TooNew);
    }
    // Opened again without the archive, to see that the refusal left both the version and the
    // unknown table as they were.
    SQLite::Database db(file());
    EXPECT_EQ(archive_version(db), 99);
    EXPECT_EQ(count(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'future'"), 1);
}

// Five readings given, four kept: London has 00:00, 00:15 and 00:30, Berlin has 00:15. The key is
// the place with the reading's own time, so the fetches at 00:02 and 00:04 meet in one row, and
// Berlin's 00:15 does not replace London's.
TEST_F(ArchiveTest, ReadingsAreKeptByPlaceAndByTheirOwnTime) {
    Archive archive(file());
    archive.store_reading(reading_at(LONDON, DAY + minutes(2), "2026-12-17T00:00", 5.0));
    // Fetched again within the quarter hour: the same reading, its newest values kept.
    archive.store_reading(reading_at(LONDON, DAY + minutes(4), "2026-12-17T00:00", 5.5));
    archive.store_reading(reading_at(LONDON, DAY + minutes(16), "2026-12-17T00:15", 6.0));
    // One batch may hold readings of several places, and each goes to its own.
    archive.store_readings(std::vector<WeatherSnapshot>{
        reading_at(BERLIN, DAY + minutes(16), "2026-12-17T00:15", -1.0),
        reading_at(LONDON, DAY + minutes(31), "2026-12-17T00:30", 6.5)});
    const std::vector<PastReading> london = archive.readings(LONDON, DAY, DAY + hours(1));
    ASSERT_EQ(london.size(), 3u);
    EXPECT_EQ(london[0].time, DAY);
    EXPECT_EQ(london[0].temperature_c, 5.5);
    EXPECT_EQ(london[2].time, DAY + minutes(30));
    EXPECT_EQ(archive.readings(BERLIN, DAY, DAY + hours(1)).size(), 1u);
    // A place the archive has not heard of gives an empty list rather than an error.
    EXPECT_TRUE(archive.readings({0, 0}, DAY, DAY + hours(1)).empty());
    // The range's ends count.
    EXPECT_EQ(archive.readings(LONDON, DAY + minutes(15), DAY + minutes(30)).size(), 2u);
}

TEST(ReadingTime, TheServicesMinuteElseWhenFetched) {
    WeatherSnapshot r = testing::sample_weather(1, 1);
    // 77 seconds past midnight is 00:01:17, which no text of hours and minutes can give. A case
    // that expects it can pass only by falling back to the time of the fetch.
    r.fetched_at_utc = DAY + seconds(77);
    const std::pair<std::optional<std::string>, TimePoint> cases[] = {
        {"2026-12-17T14:15", DAY + hours(14) + minutes(15)},
        {"2026-02-30T14:15", DAY + seconds(77)},  // no such day
        {"2026-12-17T24:00", DAY + seconds(77)},
        {"2026-12-17 14:15", DAY + seconds(77)},
        {"2026-12-17T14:15:00", DAY + seconds(77)},
        {std::nullopt, DAY + seconds(77)},
    };
    // The text must have the exact form of the first case and name a real minute. A day that is
    // not in the calendar, hour 24, a space for the T or added seconds each send the reading back
    // to when it was fetched.
    for (const auto& [text, expected] : cases) {
        r.time_iso = text;
        EXPECT_EQ(reading_time(r), expected) << text.value_or("none");
    }
}

// One event that cannot be placed, or a figure that is not finite, never costs the others of
// the result: the bad event is left out, the figure kept as unknown.
TEST_F(ArchiveTest, ABadEventNeverCostsTheOthers) {
    // Six events go in and five come out: us0 with an infinite magnitude, us1 with a depth that is
    // not a number, then the one without a latitude, which is dropped, then us2, us3 and us4
    // untouched.
    Archive archive(file());
    const TimePoint at = DAY + hours(3);
    std::vector<QuakeEvent> result;
    for (int i = 0; i < 5; ++i)
        result.push_back(quake("us" + std::to_string(i), 4.0 + i, at + minutes(i), at));
    QuakeEvent lost = quake("nan", 5.0, at, at);
    lost.lat = std::numeric_limits<double>::quiet_NaN();
    // Put in the middle, so that stopping at the bad event would lose us2 to us4 and show in the
    // count.
    result.insert(result.begin() + 2, lost);
    result[0].mag = std::numeric_limits<double>::infinity();
    result[1].depth_km = std::numeric_limits<double>::quiet_NaN();
    archive.store_quakes("all_day", result, at + minutes(6));
    const std::vector<QuakeEvent> events = archive.events({});
    ASSERT_EQ(events.size(), 5u);
    // Exactly one unknown magnitude and one unknown depth: the bad figures became empty values,
    // and no good one was lost with them.
    EXPECT_EQ(std::ranges::count(events, std::optional<double>(), &QuakeEvent::mag), 1);
    EXPECT_EQ(std::ranges::count(events, std::optional<double>(), &QuakeEvent::depth_km), 1);
}

// An event that comes again as it was kept is known without asking the file; once forgotten,
// or cleared, it is kept again when it comes back.
TEST_F(ArchiveTest, AnEventForgottenIsKeptAgainWhenItComesBack) {
    Archive archive(file());
    const TimePoint at = DAY + hours(3);
    const std::vector<QuakeEvent> result = {quake("us1", 4.5, at, at + minutes(5))};
    archive.store_quakes("all_day", result, at + minutes(6));
    archive.store_quakes("all_day", result, at + minutes(9));
    ASSERT_EQ(archive.events({}).size(), 1u);
    // The event's time is `at`, an hour before this limit, so its row goes. What the archive
    // remembers of events already kept has to go with it.
    archive.forget_before(at + hours(1));
    ASSERT_TRUE(archive.events({}).empty());
    // The event is just as it was when last kept. If the archive still took it for known, this
    // store would be skipped and the event would be missing from the file for good. The same holds
    // after clear() below.
    archive.store_quakes("all_day", result, at + minutes(12));
    EXPECT_EQ(archive.events({}).size(), 1u);
    archive.clear();
    archive.store_quakes("all_day", result, at + minutes(15));
    EXPECT_EQ(archive.events({}).size(), 1u);
}

// A page of the archive's events as the table views them: ordered, filtered and measured from
// a place in the query, with the counts the table says; only the page comes out.
TEST_F(ArchiveTest, APageOfTheViewComesOutInTheTablesOrder) {
    // Five events chosen so that each order gives a different string. The magnitudes are 4, 6,
    // none, 2 and 5, the depths 5, 30, none, 300 and 10 km. An event without the figure sorted by
    // comes last, which is why c ends both the strongest and the deepest.
    Archive archive(file());
    const TimePoint at = DAY + hours(3);
    // Newest first: a (M4.0 near the place, 5 km deep), b (M6.0 far, 30 km), c (no magnitude),
    // d (M2.0 just by, 300 km deep), e (M5.0 at the place, "Bay Area").
    std::vector<QuakeEvent> result;
    const struct {
        const char* id;
        std::optional<double> mag;
        double lat, lon;
        std::optional<double> depth;
        const char* place;
    } rows[] = {{"a", 4.0, 37.9, -122.3, 5.0, "near Berkeley"},
                {"b", 6.0, -20.0, 170.0, 30.0, "Tonga"},
                {"c", std::nullopt, 37.7, -122.4, std::nullopt, "near the BAY"},
                {"d", 2.0, 37.78, -122.42, 300.0, "under the city"},
                {"e", 5.0, 37.77, -122.41, 10.0, "Bay Area"}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Each event is one minute older than the one before, so a is the newest and e the oldest.
        // The magnitude of 1.0 is a placeholder that the next line replaces.
        QuakeEvent e = quake(rows[i].id, 1.0, at - minutes(static_cast<int>(i)), std::nullopt);
        e.mag = rows[i].mag;
        e.lat = rows[i].lat;
        e.lon = rows[i].lon;
        e.depth_km = rows[i].depth;
        e.place = rows[i].place;
        result.push_back(e);
    }
    archive.store_quakes("all_day", result, at);
    const GeoPoint here{37.7749, -122.4194};
    // Joins the one-letter identities into a string, so that an order reads as a word. A limit of
    // 0 means no limit: the calls without one get all five events back.
    const auto ids = [&](const EventView& view, std::size_t limit = 0) {
        std::string out;
        for (const QuakeEvent& e : archive.event_page({}, view, limit).events) out += e.id;
        return out;
    };
    EXPECT_EQ(ids({QuakeOrder::Newest, {}, here}), "abcde");
    EXPECT_EQ(ids({QuakeOrder::Strongest, {}, here}), "beadc");
    EXPECT_EQ(ids({QuakeOrder::Deepest, {}, here}), "dbeac");
    // From `here`, d is about 0.6 km away, e 1 km, c 8.5 km and a 17 km, with b across the
    // Pacific. Distance needs no magnitude, so c is not last here.
    EXPECT_EQ(ids({QuakeOrder::Nearest, {}, here}), "decab");
    // Above I first, the strongest shaking first; then the feed's order; no magnitude last.
    EXPECT_EQ(ids({QuakeOrder::ShakingHere, {}, here}).substr(0, 2), "ea");
    EXPECT_EQ(ids({QuakeOrder::ShakingHere, {}, here}).back(), 'c');
    // The text is looked for in the place's name whatever its case: "bay" finds "near the BAY" and
    // "Bay Area".
    EXPECT_EQ(ids({QuakeOrder::Newest, {"bay", std::nullopt, false}, here}), "ce");
    // A least magnitude also leaves out c, whose magnitude is unknown. The flag in the next check
    // leaves a and e, the same two that lead the order by shaking.
    EXPECT_EQ(ids({QuakeOrder::Newest, {"", 4.5, false}, here}), "be");
    EXPECT_EQ(ids({QuakeOrder::Newest, {"", std::nullopt, true}, here}), "ae");

    // `matching` counts what passes the filter before the page is cut, and `total` what there is
    // before the filter. So a page of two still says five and five here. With a least magnitude of
    // 3.0 below, c and d drop out and it says three of five.
    const EventPage page = archive.event_page({}, {QuakeOrder::Strongest, {}, here}, 2);
    ASSERT_EQ(page.events.size(), 2u);
    EXPECT_EQ(page.matching, 5u);
    EXPECT_EQ(page.total, 5u);
    const EventPage filtered =
        archive.event_page({}, {QuakeOrder::Newest, {"", 3.0, false}, here}, 2);
    EXPECT_EQ(filtered.matching, 3u);
    EXPECT_EQ(filtered.total, 5u);
}

// Revisions are told apart and ordered by the time the service updated them, not by when they
// arrived. The four stores bring updates at 5, 40, 5 and 20 minutes: the second 5 is a repeat, and
// the 20 goes between the others.
TEST_F(ArchiveTest, EveryRevisionOfAnEventIsKept) {
    Archive archive(file());
    const TimePoint at = DAY + hours(3);
    archive.store_quakes("all_day", {quake("us1", 4.5, at, at + minutes(5))}, at + minutes(6));
    archive.store_quakes("all_day", {quake("us1", 4.8, at, at + minutes(40), "reviewed")},
                         at + minutes(45));
    // A lagging feed brings the first revision again, and one the archive missed.
    archive.store_quakes("all_week", {quake("us1", 4.5, at, at + minutes(5))}, at + minutes(50));
    // Arrives last but is older than the revision at 40 minutes, so it joins the history and must
    // not become the event's current state.
    archive.store_quakes("all_week", {quake("us1", 4.6, at, at + minutes(20))}, at + minutes(51));

    const std::vector<QuakeEvent> events = archive.events({});
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].mag, 4.8);  // as last revised, whatever came after
    EXPECT_EQ(events[0].status, "reviewed");
    EXPECT_EQ(events[0].updated_utc, at + minutes(40));
    const std::vector<QuakeRevision> revisions = archive.revisions("us1");
    // Three from four stores, oldest update first: 4.5, 4.6, 4.8.
    ASSERT_EQ(revisions.size(), 3u);
    EXPECT_EQ(revisions[0].mag, 4.5);
    EXPECT_EQ(revisions[1].mag, 4.6);
    EXPECT_EQ(revisions[2].mag, 4.8);
    EXPECT_EQ(revisions[2].status, "reviewed");
}

// With no update time to go by, a change in the event's content makes a new revision. The first
// two stores are equal and count as one, and the magnitude going from 3.0 to 3.2 makes the second.
TEST_F(ArchiveTest, EventWithoutRevisionTimeIsRevisedByWhatChanged) {
    Archive archive(file());
    QuakeEvent e = quake("", 3.0, DAY, std::nullopt);
    archive.store_quakes("all_day", {e}, DAY + minutes(1));
    archive.store_quakes("all_day", {e}, DAY + minutes(2));
    e.mag = 3.2;
    archive.store_quakes("all_day", {e}, DAY + minutes(3));
    ASSERT_EQ(archive.events({}).size(), 1u);
    EXPECT_EQ(archive.events({})[0].mag, 3.2);
    // Known by its page where it has no identity.
    EXPECT_EQ(archive.revisions(e.url).size(), 2u);
}

TEST_F(ArchiveTest, EventsComeBackWholeAndAsQueried) {
    Archive archive(file());
    QuakeEvent full = quake("ci1", 6.1, DAY + hours(5), DAY + hours(6), "reviewed");
    // Left unknown, to see that it comes back as unknown and not as a depth of 0 km.
    full.depth_km = std::nullopt;
    full.tsunami = true;
    full.alert = PagerLevel::Orange;
    full.mmi = 7.2;
    full.cdi = 6.0;
    full.felt = 1234;
    full.sig = 750;
    archive.store_quakes("significant_week",
                         {full, quake("ci2", 2.0, DAY + hours(2), DAY + hours(2)),
                          quake("ci3", 4.0, DAY - days(3), DAY - days(3))},
                         DAY + hours(7));
    const std::vector<QuakeEvent> all = archive.events({});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, "ci1");  // newest first
    EXPECT_EQ(all[2].id, "ci3");
    const QuakeEvent& back = all[0];
    EXPECT_EQ(back.time_utc, full.time_utc);
    EXPECT_EQ(back.place, full.place);
    EXPECT_FALSE(back.depth_km);
    EXPECT_EQ(back.lat, full.lat);
    EXPECT_EQ(back.url, full.url);
    EXPECT_EQ(back.tsunami, true);
    EXPECT_EQ(back.alert, PagerLevel::Orange);
    EXPECT_EQ(back.mmi, 7.2);
    EXPECT_EQ(back.felt, 1234);
    EXPECT_EQ(back.sig, 750);

    // Both ends of the time range count: ci2 lies exactly on DAY + 2 h and ci1 on DAY + 5 h, and
    // each is found by a range that ends there. In the third case the least magnitude of 3.0
    // leaves out ci2, which has 2.0.
    const std::pair<EventQuery, std::vector<std::string>> cases[] = {
        {{DAY, std::nullopt, std::nullopt, false}, {"ci1", "ci2"}},
        {{std::nullopt, DAY + hours(2), std::nullopt, false}, {"ci2", "ci3"}},
        {{DAY - days(4), DAY + hours(5), 3.0, false}, {"ci1", "ci3"}},
        {{std::nullopt, std::nullopt, std::nullopt, true}, {"ci1"}},
    };
    for (const auto& [query, ids] : cases) {
        std::vector<std::string> got;
        for (const QuakeEvent& e : archive.events(query)) got.push_back(e.id);
        EXPECT_EQ(got, ids);
    }
}

// A feed's result is kept as a list of events, while the events themselves are shared between
// feeds. The all_hour store updates b to 2.2 and all_day shows it, but all_day's list and its time
// of fetching stay those of its own store.
TEST_F(ArchiveTest, FeedsNewestResultComesBackInItsOrder) {
    Archive archive(file());
    archive.store_quakes("all_day", {quake("a", 1, DAY + hours(2), DAY), quake("b", 2, DAY, DAY)},
                         DAY + hours(3));
    archive.store_quakes("all_hour", {quake("b", 2.2, DAY, DAY + hours(1))}, DAY + hours(4));
    const std::optional<LastKnownQuakes> day = archive.last_feed("all_day");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->fetched, DAY + hours(3));
    ASSERT_EQ(day->events.size(), 2u);
    EXPECT_EQ(day->events[0].id, "a");
    EXPECT_EQ(day->events[1].mag, 2.2);  // each as last revised, by whichever feed
    // A feed that was never stored gives no value, which is different from a feed whose result had
    // no events.
    EXPECT_FALSE(archive.last_feed("all_month"));
}

// A row is added for an hour only where a forecast differs from what was kept for that hour
// before. That keeps the file small and still lets it answer what was expected at any earlier
// moment.
TEST_F(ArchiveTest, ForecastHoursAreKeptAsTheyWereWhenFetched) {
    Archive archive(file());
    archive.store_forecast(forecast_at(LONDON, DAY, 72, 0), DAY + minutes(10));
    // A second connection beside the open archive: in WAL mode a reader sees what has been
    // committed without closing the writer.
    SQLite::Database db(file());
    // From the hour under way, 48 of them.
    EXPECT_EQ(count(db, "SELECT count(*) FROM forecast_hours"), 48);
    // The same forecast half an hour on adds nothing; a change adds its hours alone.
    archive.store_forecast(forecast_at(LONDON, DAY, 72, 0), DAY + minutes(40));
    EXPECT_EQ(count(db, "SELECT count(*) FROM forecast_hours"), 48);
    // This forecast runs over hours 24 to 95, of which 24 to 71 are within the 48 that are kept.
    // Base 24 gives hours 24 to 47 the same temperatures as the first forecast did.
    Forecast next = forecast_at(LONDON, DAY + hours(24), 72, 24);
    next.hours[5].temperature_c = 99;  // hour 29, seen anew
    archive.store_forecast(next, DAY + hours(24));
    // The first 48 rows, then hours 48 to 71, which are new and make 24, then hour 29, which
    // changed from 29 to 99 degrees. The other 23 hours of the overlap add nothing.
    EXPECT_EQ(count(db, "SELECT count(*) FROM forecast_hours"), 48 + 24 + 1);

    // Hour 29 as a forecast made a day before saw it, and as the last one before it did.
    const std::vector<PastForecastHour> day_before =
        archive.forecasts_made(LONDON, DAY + hours(29), DAY + hours(29), hours(24));
    // The lead of 24 hours asks for a forecast made by hour 29 - 24 = 5. The one from DAY
    // qualifies, the one from hour 24 comes too late, so the answer is 29 and not 99.
    ASSERT_EQ(day_before.size(), 1u);
    EXPECT_EQ(day_before[0].temperature_c, 29);
    // The forecast's own time of fetching, not the DAY + 10 min at which it was stored.
    EXPECT_EQ(day_before[0].issued, DAY);
    const std::vector<PastForecastHour> last =
        archive.forecasts_made(LONDON, DAY + hours(29), DAY + hours(29), hours(0));
    // With no lead, a forecast made up to hour 29 itself will do, so the one from hour 24 answers.
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].temperature_c, 99);
    // Hours no forecast that early saw are left out: none was made 31 hours before hour 30.
    EXPECT_TRUE(
        archive.forecasts_made(LONDON, DAY + hours(30), DAY + hours(30), hours(31)).empty());
}

TEST_F(ArchiveTest, LastKnownOfAPlaceIsEachNewestAnswer) {
    Archive archive(file());
    EXPECT_TRUE(archive.last_known(LONDON).empty());
    archive.store_reading(reading_at(LONDON, DAY, "2026-12-17T00:00", 4.0));
    archive.store_reading(reading_at(LONDON, DAY + hours(1), "2026-12-17T01:00", 5.0));
    archive.store_forecast(forecast_at(LONDON, DAY + hours(1), 168, 3), DAY + hours(1));
    OfficialWarning w;
    w.id = "w-1";
    w.event = "Wind Advisory";
    w.status = "Actual";
    archive.store_warnings({LONDON.lat, LONDON.lon, Coverage::Covered, std::vector{w}, "", DAY});
    AirQuality air;
    air.fetched_at_utc = DAY;
    air.lat = LONDON.lat;
    air.lon = LONDON.lon;
    air.us_aqi = 40;
    archive.store_air(air);
    // Newer than anything London has. If the newest answer were looked for without its place,
    // London would show -3.0 and Berlin would have a forecast.
    archive.store_reading(reading_at(BERLIN, DAY + hours(2), "2026-12-17T02:00", -3.0));

    const LastKnownPlace known = archive.last_known(LONDON);
    ASSERT_TRUE(known.reading && known.forecast && known.warnings && known.air);
    EXPECT_EQ(known.reading->temperature_c, 5.0);
    EXPECT_EQ(known.forecast->hours.size(), 168u);  // the whole forecast, not the kept hours
    ASSERT_TRUE(known.warnings->warnings);
    EXPECT_EQ(known.warnings->warnings->front().event, "Wind Advisory");
    EXPECT_EQ(known.air->us_aqi, 40);
    const LastKnownPlace berlin = archive.last_known(BERLIN);
    EXPECT_TRUE(berlin.reading && !berlin.forecast && !berlin.air);
}

// The warning's text is kept once, under its identity, and each place where it was heard has a row
// with the first and last time. Three hearings in London and one in Berlin make one warning and
// two places.
TEST_F(ArchiveTest, WarningHeardAgainIsKeptOnceWithEachPlace) {
    Archive archive(file());
    OfficialWarning w;
    w.id = "w-2";
    w.event = "Flood Watch";
    w.severity = Severity::Severe;
    w.sent = OfficialTime{DAY, hours(-8)};
    for (int i = 0; i < 3; ++i)
        archive.store_warnings(
            {LONDON.lat, LONDON.lon, Coverage::Covered, std::vector{w}, "", DAY + hours(i)});
    archive.store_warnings({BERLIN.lat, BERLIN.lon, Coverage::Covered, std::vector{w}, "", DAY});
    SQLite::Database db(file());
    EXPECT_EQ(count(db, "SELECT count(*) FROM warnings"), 1);
    EXPECT_EQ(count(db, "SELECT count(*) FROM warning_places"), 2);
    // London's row ends at DAY + 2 h and both rows begin at DAY: 7200 seconds. Hearing the warning
    // again moved the end and left the beginning alone.
    EXPECT_EQ(count(db, "SELECT max(last_seen) FROM warning_places") -
                  count(db, "SELECT min(first_seen) FROM warning_places"),
              2 * 3600);
    ASSERT_EQ(archive.warnings_heard(BERLIN).size(), 1u);
    EXPECT_EQ(archive.warnings_heard(BERLIN)[0].severity, Severity::Severe);
    EXPECT_EQ(archive.warnings_heard(BERLIN)[0].sent->utc, DAY);
}

TEST_F(ArchiveTest, ForgettingTheOldKeepsTheNewAndGivesRoomBack) {
    Archive archive(file());
    const TimePoint old = DAY - days(40);
    // A reading each quarter hour, 96 a day, so 2000 of them run from 40 to about 19 days before
    // DAY. The limit of 30 days falls inside the run, with 960 readings before it.
    for (int i = 0; i < 2000; ++i) {
        const TimePoint t = old + minutes(15 * i);
        archive.store_reading(reading_at(LONDON, t, "", 5));
    }
    std::vector<QuakeEvent> events;
    for (int i = 0; i < 500; ++i) events.push_back(quake("old" + std::to_string(i), 3, old, old));
    // In the same feed result as the 500 old ones, yet it has to outlive them: events are
    // forgotten by their own time, not by the result that brought them.
    events.push_back(quake("new", 3, DAY, DAY));
    archive.store_quakes("all_month", events, old);
    archive.store_forecast(forecast_at(LONDON, old, 48, 0), old);
    archive.store_forecast(forecast_at(LONDON, DAY, 48, 0), DAY);
    const std::uint64_t before = archive.size_bytes();

    archive.forget_before(DAY - days(30));
    // Ends one second before the limit, because the ends of a range count and reading 960 falls
    // exactly on the limit.
    EXPECT_EQ(archive.readings(LONDON, old, DAY - days(30) - seconds(1)).size(), 0u);
    EXPECT_FALSE(archive.readings(LONDON, DAY - days(30), DAY).empty());
    ASSERT_EQ(archive.events({}).size(), 1u);
    EXPECT_TRUE(archive.revisions("old1").empty());
    // The range covers both forecasts, 96 hours in all. The 48 that are left are those from DAY.
    EXPECT_EQ(archive.forecasts_made(LONDON, old, DAY + days(2), hours(0)).size(), 48u);
    EXPECT_FALSE(archive.last_feed("all_month"));  // its result is older than what is kept
    EXPECT_TRUE(archive.last_known(LONDON).forecast);

    archive.clear();
    EXPECT_TRUE(archive.events({}).empty());
    EXPECT_TRUE(archive.last_known(LONDON).empty());
    // Deleting rows leaves their pages in an SQLite file for later use, so the file gets smaller
    // only if those pages are given back as well.
    EXPECT_LT(archive.size_bytes(), before);
}

TEST_F(ArchiveTest, FileOfRandomBytesIsDamaged) {
    std::string bytes(64 * 1024, '\0');
    // A fixed seed, so the same bytes come out on every run and a failure can be repeated.
    std::mt19937 random(35);
    for (char& c : bytes) c = static_cast<char>(random());
    testing::write_bytes(file(), bytes);
    try {
        Archive archive(file());
        FAIL() << "opened";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::Damaged) << e.what();
    }
}

TEST_F(ArchiveTest, TruncatedFileIsFoundDamaged) {
    {
        Archive archive(file());
        std::vector<QuakeEvent> events;
        for (int i = 0; i < 3000; ++i)
            events.push_back(
                quake(std::string("t").append(std::to_string(i)), 3, DAY + seconds(i), DAY));
        archive.store_quakes("all_week", events, DAY);
    }  // closed: its log checkpointed into the file
    // The first half keeps SQLite's header, so opening may well succeed and the damage show only
    // when a page that was cut off is needed.
    std::filesystem::resize_file(file(), std::filesystem::file_size(file()) / 2);
    // Three outcomes count as found: the check says so, events are missing, or a Damaged error is
    // thrown by the opening or a read. An error of another kind leaves this false.
    bool found = false;
    try {
        Archive archive(file());
        found = !archive.check() || archive.events({}).size() != 3000;
    } catch (const ArchiveError& e) {
        found = e.kind() == ArchiveError::Kind::Damaged;
    }
    EXPECT_TRUE(found);
}

TEST(DamagedName, NamesTheTimeItWasSetAside) {
    // The time, 02:42:18 UTC on 17 December 2026, goes after the whole file name, extension
    // included, so the file stays in its folder beside the new archive.
    EXPECT_EQ(damaged_name("/data/archive.sqlite", DAY + hours(2) + minutes(42) + seconds(18)),
              std::filesystem::path("/data/archive.sqlite.damaged-20261217-024218"));
}

}  // namespace
}  // namespace nimbrel
