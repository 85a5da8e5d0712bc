// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/geo/geo.h"
#include "foundation/quakes/quake_arrangement.h"
#include "foundation/quakes/quake_feed.h"
#include "foundation/records.h"
#include "foundation/warnings/official_warning.h"
#include "foundation/weather/air_quality.h"
#include "foundation/weather/forecast.h"
#include "foundation/weather/past_days.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace nimbrel {

inline constexpr const char* ARCHIVE_FILE_NAME = "archive.sqlite";

// The hours of a forecast kept as they were when fetched, from the hour under way on.
inline constexpr std::size_t ARCHIVED_FORECAST_HOURS = 48;

// Why the archive could not do what it was asked, as the one who keeps it must know: a file that
// SQLite finds damaged or not a database at all is set aside for a new one; one that cannot be
// written now (a full disk, a folder without the right to write, another program holding it) is
// tried again later; one written by a newer program is left alone; a long statement may be
// interrupted; anything else is a fault of the request.
class ArchiveError : public std::runtime_error {
  public:
    enum class Kind { Damaged, Unwritable, TooNew, Interrupted, Other };
    ArchiveError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

// What the archive last knew of one place: each the newest answer of its kind.
struct LastKnownPlace {
    GeoPoint place{0, 0};
    std::optional<WeatherSnapshot> reading;
    std::optional<Forecast> forecast;
    std::optional<WarningsResult> warnings;
    std::optional<AirQuality> air;

    bool empty() const { return !reading && !forecast && !warnings && !air; }
};

// The newest result of one earthquake feed, each event as last revised.
struct LastKnownQuakes {
    TimePoint fetched;
    std::vector<QuakeEvent> events;  // newest first, as the feed lists them
};

// What the archive last knew: of each place asked for, in that order, and of one feed.
struct LastKnown {
    std::vector<LastKnownPlace> places;
    std::optional<LastKnownQuakes> quakes;
};

// One revision of an event as the archive keeps it.
struct QuakeRevision {
    TimePoint updated;  // the agency's, or when it was first seen where the feed says none
    TimePoint seen;
    std::optional<double> mag;
    std::string place;
    std::optional<double> depth_km;
    std::string status;
};

// Which events of the archive: a span of their times (either end open) and the least magnitude,
// or only those the agency counts significant.
struct EventQuery {
    std::optional<TimePoint> from;
    std::optional<TimePoint> to;
    std::optional<double> min_mag;
    bool significant_only = false;
};

// How the Earthquakes tab views the archive's events: in its order, through its filter, measured
// from a place (for "Nearest first", "Shaking here" and "Felt here only").
struct EventView {
    QuakeOrder order = QuakeOrder::Newest;
    QuakeFilter filter;
    GeoPoint here{0.0, 0.0};
};

// A page holds as many events as the table shows rows.
inline constexpr std::size_t ARCHIVE_PAGE_EVENTS = 500;

// A page of that view: its first events in order, how many pass the filter, and how many the
// query holds before it.
struct EventPage {
    std::vector<QuakeEvent> events;
    std::size_t matching = 0;
    std::size_t total = 0;
};

// The agency's significant feed lists events of this significance and more.
inline constexpr std::int64_t SIGNIFICANT_FROM = 600;

// The archive's events of a feed's level (its least magnitude, or the significant ones) within
// the days from `from` to `to`, each a calendar day in UTC and either open.
EventQuery archive_query(QuakeLevel level, std::optional<std::chrono::sys_days> from,
                         std::optional<std::chrono::sys_days> to);

// The archive: one SQLite file of every reading, forecast, warning and earthquake seen, in WAL
// mode, each store one transaction. Used by one thread at a time (the archive's own); only
// interrupt() may be called from another. Every failure is an ArchiveError.
class Archive {
  public:
    // Opens the file, making it when there is none, and brings its layout up to date.
    explicit Archive(std::filesystem::path file);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // --- what is kept ---
    // A place's reading, by its own time (a repeated reading replaces the one of its time).
    void store_reading(const WeatherSnapshot& reading);
    // Several places' readings, in one transaction.
    void store_readings(std::span<const WeatherSnapshot> readings);
    // The forecast's hours from the one under way at `now`, as they were when fetched (a row
    // only where an hour's values changed), and the whole forecast as the place's newest.
    void store_forecast(const Forecast& forecast, TimePoint now);
    // Every warning of the answer, and the answer as the place's newest (covered or not).
    void store_warnings(const WarningsResult& result);
    void store_air(const AirQuality& air);
    // A feed's result: each event new or revised since last seen, and the feed's list of them.
    void store_quakes(const std::string& feed, const std::vector<QuakeEvent>& events,
                      TimePoint fetched);

    // --- what is read back ---
    LastKnownPlace last_known(GeoPoint place);
    std::optional<LastKnownQuakes> last_feed(const std::string& feed);
    // A place's readings with times in [from, to], oldest first.
    std::vector<PastReading> readings(GeoPoint place, TimePoint from, TimePoint to);
    // For each hour in [from, to] the forecast that was newest `lead` before it; hours no
    // forecast that early saw are left out. A lead of zero: the last forecast made by the end
    // of the hour, the nearest to what happened.
    std::vector<PastForecastHour> forecasts_made(GeoPoint place, TimePoint from, TimePoint to,
                                                 std::chrono::hours lead);
    // The events of the query, each as last revised, newest first.
    std::vector<QuakeEvent> events(const EventQuery& query);
    // The first `limit` events of the query as the view shows them (0: every one), with the
    // counts; in the order the table would arrange them.
    EventPage event_page(const EventQuery& query, const EventView& view, std::size_t limit);
    std::vector<QuakeRevision> revisions(const std::string& id);
    // Every warning heard at the place, by when it was issued (newest first).
    std::vector<OfficialWarning> warnings_heard(GeoPoint place);

    // --- keeping it ---
    // Forgets what is older than `cutoff`: readings and forecast hours by their hour, events by
    // their time, warnings by when last heard. The room is given back to the system.
    void forget_before(TimePoint cutoff);
    // Forgets everything; the places stay known.
    void clear();
    // Whether SQLite finds the file whole; reads all of it.
    bool check();
    // The file's bytes with its write-ahead log.
    std::uint64_t size_bytes() const;
    // Stops the statement under way (a check, a forgetting) from any thread: it fails with
    // Kind::Interrupted.
    void interrupt();
    int schema_version();

  private:
    // Runs `store` as one transaction: all of it is kept, or none.
    void in_transaction(const std::function<void()>& store);
    // The row of a place, made when it is new; the label is kept up to date where given.
    std::int64_t place_id(GeoPoint place, const std::string* label = nullptr);
    std::optional<std::int64_t> known_place(GeoPoint place);
    void put_latest(std::int64_t place, const char* kind, TimePoint fetched,
                    const std::string& body);
    void put_reading(std::int64_t place, const WeatherSnapshot& reading);
    // One event of a feed's result: new, revised since last seen, an earlier revision than the
    // one kept, or as last seen.
    void store_event(const QuakeEvent& e, const std::string& key, std::int64_t seen);
    // How the archive knows the event: not at all, at an earlier revision than `revised`, at a
    // later one, or as it is.
    enum class Seen { Never, Earlier, Later, Same };
    Seen seen_before(const QuakeEvent& e, const std::string& key,
                     std::optional<std::int64_t> revised);
    void put_event(const QuakeEvent& e, const std::string& key, bool is_new,
                   std::optional<std::int64_t> revised, std::int64_t seen);
    SQLite::Statement& statement(std::size_t which, const char* sql);

    std::filesystem::path file_;
    std::unique_ptr<SQLite::Database> db_;
    // Statements made once and reset for each use.
    std::vector<std::unique_ptr<SQLite::Statement>> statements_;
    // What was last kept of each event (a digest of what makes a revision): most of a feed's
    // events come again as they were at every fetch, and are known so without a query. Emptied
    // whenever events are forgotten.
    std::unordered_map<std::string, std::size_t> kept_as_;
};

// Everything the start shows of the places and the feed before the first answers come.
LastKnown read_last_known(Archive& archive, const std::vector<GeoPoint>& places,
                          const std::string& feed);

// The place's past days, from `now` back: its readings, the forecast made a day before each
// hour and the last forecast of each.
PastDays read_past_days(Archive& archive, GeoPoint place, TimePoint now,
                        std::chrono::days span = PAST_DAYS_SHOWN);

// The reading's own time (the service's "time", written in UTC to the minute), else when it
// was fetched.
TimePoint reading_time(const WeatherSnapshot& reading);

// The name a damaged file is set aside under: "archive.sqlite.damaged-20270103-024218".
std::filesystem::path damaged_name(const std::filesystem::path& file, TimePoint when);

}  // namespace nimbrel
