// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/archive/archive_watch.h"

#include "shell/app/feed_scheduler.h"
#include "shell/archive/archive_keeper.h"
#include "shell/places/other_places.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"

namespace nimbrel {

namespace {

// A setting of 0 or below becomes no span at all, not a span of zero days: 0 and -1 both give
// nullopt, 30 gives days(30).
std::optional<std::chrono::days> keep_of(const Settings& s) {
    if (s.archive_keep_days <= 0) return std::nullopt;
    return std::chrono::days(s.archive_keep_days);
}

// Whether a warnings answer says what holds at the place (a list, or that no service covers it).
bool heard_warnings(const WarningsResult& r) {
    // An error outweighs any list that came with it. Without an error, an answer holding no list
    // still counts if its coverage is NotCovered; any other answer without a list is not stored.
    return r.error.empty() && (r.warnings || r.coverage == Coverage::NotCovered);
}

// A view typed key by key is asked for once the keys rest this long.
constexpr std::chrono::milliseconds VIEW_SETTLES{150};

}  // namespace

// The keeper, settings, places and quakes are held by reference, so they must outlive this object.
// The connections are made here once, and the slots rely on them for every answer: the read
// methods only ask, and the results come back through the keeper's signals.
ArchiveWatch::ArchiveWatch(ArchiveKeeper& keeper, const FeedScheduler& feeds,
                           const SettingsModel& settings, PlaceWeather& watched,
                           OtherPlaces& others, QuakeWatch& quakes, QObject* parent)
    : QObject(parent),
      keeper_(keeper),
      settings_(settings),
      watched_(watched),
      others_(others),
      quakes_(quakes) {
    keep_what_is_heard(feeds);
    connect(&keeper, &ArchiveKeeper::last_known_read, this, &ArchiveWatch::_apply_last_known);
    connect(&keeper, &ArchiveKeeper::told, this, &ArchiveWatch::_on_archive_news);
    connect(&keeper, &ArchiveKeeper::events_read, this, &ArchiveWatch::_on_archive_events);
    view_changed_ = new QTimer(this);
    view_changed_->setSingleShot(true);
    view_changed_->setInterval(VIEW_SETTLES);
    connect(view_changed_, &QTimer::timeout, this, &ArchiveWatch::query_page);
    // Each change starts the single-shot timer anew, so only the last of a burst leads to a query:
    // changes at 0, 100 and 200 ms give one query at 350 ms. The qOverload picks the start()
    // without arguments, which keeps the interval set above.
    connect(&quakes, &QuakeWatch::archive_view_changed, view_changed_, qOverload<>(&QTimer::start));
    connect(&keeper, &ArchiveKeeper::past_days_read, this,
            [this](GeoPoint place, const PastDays& past) {
                // Both fields are set before the signal, so that a slot reading past() and
                // past_place() finds the days of the place it is told of.
                past_place_ = place;
                past_ = past;
                emit past_days_read(place);
            });
    connect(&settings, &SettingsModel::archive_keep_changed, this,
            &ArchiveWatch::_apply_archive_keep);
    connect(&settings, &SettingsModel::location_changed, this, &ArchiveWatch::_read_last_known);
}

void ArchiveWatch::keep_what_is_heard(const FeedScheduler& feeds) {
    // Everything heard is kept, each answer as it came.
    connect(&feeds, &FeedScheduler::weather_arrived, &keeper_, &ArchiveKeeper::store_reading);
    connect(&feeds, &FeedScheduler::forecast_arrived, this, [this](const ForecastResult& r) {
        if (r.forecast) keeper_.store_forecast(*r.forecast);
    });
    connect(&feeds, &FeedScheduler::warnings_arrived, this, [this](const WarningsResult& r) {
        if (heard_warnings(r)) keeper_.store_warnings(r);
    });
    connect(&feeds, &FeedScheduler::air_arrived, this, [this](const AirResult& r) {
        if (r.air) keeper_.store_air(*r.air);
    });
    connect(&feeds, &FeedScheduler::quakes_arrived, this,
            [this](const std::shared_ptr<const std::vector<QuakeEvent>>& events,
                   const std::string& feed, const std::vector<PlaceSurvey>&) {
                // A feed that comes without a name is stored under the name of the one chosen in
                // the settings at that moment.
                keeper_.store_quakes(
                    feed.empty() ? quake_feed_name(settings_.values().quake_feed) : feed, events);
            });
    connect(&feeds, &FeedScheduler::places_weather_arrived, this,
            [this](const PlacesWeatherResult& r) { keeper_.store_readings(r.readings); });
    connect(&feeds, &FeedScheduler::other_place_answered, this, [this](const ResultMessage& m) {
        // The payload holds one kind of answer, and each branch asks for both the kind and its
        // content. A ForecastResult without a forecast falls through the other two branches, which
        // don't match its type, and nothing is stored.
        if (const auto* f = std::get_if<ForecastResult>(&m.payload); f && f->forecast)
            keeper_.store_forecast(*f->forecast);
        else if (const auto* w = std::get_if<WarningsResult>(&m.payload); w && heard_warnings(*w))
            keeper_.store_warnings(*w);
        else if (const auto* a = std::get_if<AirResult>(&m.payload); a && a->air)
            keeper_.store_air(*a->air);
    });
}

void ArchiveWatch::_read_last_known() {
    const Settings& s = settings_.values();
    // The watched place comes first, then the saved ones; a saved place at the same point is not
    // taken out.
    std::vector<GeoPoint> places = {{s.lat, s.lon}};
    for (const SavedPlace& p : settings_.places()) places.push_back(p.point());
    keeper_.read_last_known(places, quake_feed_name(s.quake_feed), places);
}

// Runs for every answer to _read_last_known, so again after each change of location, not only at
// the start.
void ArchiveWatch::_apply_last_known(const std::shared_ptr<LastKnown>& known,
                                     const std::vector<PlaceSurvey>& surveys) {
    const Settings& s = settings_.values();
    // Each place by its point: the list may have changed while the archive was read.
    for (const LastKnownPlace& place : known->places) {
        // One point can be both the watched place and a saved one, so a match here doesn't end the
        // search: each holder of the point takes the archived values.
        if (place.place == GeoPoint{s.lat, s.lon}) watched_.take_archived(place);
        for (std::size_t i = 0; i < others_.size(); ++i)
            if (others_.place(i).point() == place.place) others_.weather(i).take_archived(place);
    }
    // Once the feed has been heard, its events stay and the archived ones are passed over, since
    // the archive's answer may come later than the feed's.
    if (known->quakes && !quakes_.heard()) {
        const TimePoint fetched = known->quakes->fetched;
        // The events are moved out of the shared LastKnown, not copied, so they are gone from it
        // for whoever looks at it after this.
        quakes_.set_archived(
            std::make_shared<const std::vector<QuakeEvent>>(std::move(known->quakes->events)),
            surveys, fetched);
    }
    emit last_known_applied();
    // Once the start has shown what it can: the file looked over, the old forgotten.
    if (!checked_) {
        // Later answers skip this block; from then on a changed keeping time reaches the keeper
        // through _apply_archive_keep.
        checked_ = true;
        keeper_.check();
        keeper_.keep_for(keep_of(settings_.values()));
    }
}

void ArchiveWatch::_on_archive_news(const ArchiveNews& news) {
    // Said once a spell, in the status line, which keeps it in its tooltip: no log line.
    switch (news.kind) {
        case ArchiveNews::Kind::SetAside:
            emit notice("The archive was damaged and was set aside as " + news.detail +
                        "; a new archive was started");
            return;
        case ArchiveNews::Kind::Unwritable:
            // Only the first Unwritable of a spell is told, and Writable ends the spell:
            // Unwritable, Unwritable, Writable, Unwritable gives two notices.
            if (trouble_told_) return;
            trouble_told_ = true;
            emit notice("The archive cannot be written (" + news.detail +
                        "); it is tried again every minute, and nothing else stops");
            return;
        case ArchiveNews::Kind::Writable:
            trouble_told_ = false;
            return;
        case ArchiveNews::Kind::TooNew:
            emit notice("The archive was written by a newer Nimbrel and is left as it is");
            return;
        case ArchiveNews::Kind::NotKept:
            emit notice("The archive could not keep an answer (" + news.detail + ")");
            return;
    }
}

void ArchiveWatch::_query_archive(std::optional<std::chrono::sys_days> from,
                                  std::optional<std::chrono::sys_days> to) {
    // The span is remembered because query_page also runs from the timer, and read_whole_view asks
    // for the same days, neither being given them.
    from_ = from;
    to_ = to;
    query_page();
}

EventQuery ArchiveWatch::span_query() const {
    // The level is read at the time of asking, so a new level takes effect with the next query.
    return archive_query(settings_.values().quake_feed.level, from_, to_);
}

void ArchiveWatch::query_page() {
    // This query already carries the newest order and filter, so a timer still running would only
    // ask the same again.
    view_changed_->stop();
    if (!settings_.values().quake_archive) return;
    // Only the table's page comes out of the file: a year of events would take a gigabyte.
    keeper_.read_events(++archive_query_, span_query(),
                        {quakes_.order(), quakes_.filter(), quakes_.here()}, ARCHIVE_PAGE_EVENTS);
}

void ArchiveWatch::read_whole_view(
    std::function<void(std::shared_ptr<const std::vector<QuakeEvent>>)> done) {
    // Page queries count up from 1 and these from 2^63 + 1, so one answer slot can tell them apart
    // by number alone.
    const std::uint64_t query = ++whole_query_;
    // Each call has its own entry, so several whole reads can wait side by side, and a newer one
    // doesn't replace an older.
    whole_reads_.emplace(query, std::move(done));
    keeper_.read_events(query, span_query(), {quakes_.order(), quakes_.filter(), quakes_.here()},
                        0);
}

void ArchiveWatch::_on_archive_events(std::uint64_t query, const std::shared_ptr<EventPage>& page) {
    // Whole reads are looked up first, so they are answered even if the archive view was left or a
    // newer page was asked for meanwhile.
    if (const auto whole = whole_reads_.find(query); whole != whole_reads_.end()) {
        // The callback is taken out and its entry erased before the call, so it runs once and may
        // itself start another whole read.
        auto done = std::move(whole->second);
        whole_reads_.erase(whole);
        done(std::make_shared<const std::vector<QuakeEvent>>(std::move(page->events)));
        return;
    }
    // An answer to a question a newer one replaced, or one that came after the archive was left.
    if (query != archive_query_ || !settings_.values().quake_archive) return;
    emit events_answered();
    // The page holds only part of the view, so the counts of matching and of all events go along
    // with it.
    quakes_.show_archive(std::make_shared<const std::vector<QuakeEvent>>(std::move(page->events)),
                         QuakeWatch::ArchiveCounts{page->matching, page->total});
}

void ArchiveWatch::_read_past_days(GeoPoint place) {
    keeper_.read_past_days(place);
}

void ArchiveWatch::_apply_archive_keep() {
    keeper_.keep_for(keep_of(settings_.values()));
}

void ArchiveWatch::_clear_archive() {
    keeper_.clear();
    // The days and their place go together, so neither is left without the other. Nothing is
    // emitted here: a view showing past days has to ask for them again.
    past_.reset();
    past_place_.reset();
}

}  // namespace nimbrel
