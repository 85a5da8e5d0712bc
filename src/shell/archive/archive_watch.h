// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/archive/archive.h"
#include "foundation/archive/archive_writer.h"
#include "foundation/quakes/shaking.h"
#include "foundation/weather/past_days.h"

namespace nimbrel {

class ArchiveKeeper;
class FeedScheduler;
class OtherPlaces;
class PlaceWeather;
class QuakeWatch;
class SettingsModel;

// The archive as a feature: everything heard is kept, each answer as it came; at the start (and
// for a new watched place) what it last knew stands in for each place and the feed until this
// run's answers come; it keeps what it saw for as long as the user chose; and it answers the
// Earthquakes tab's archive and the Weather tab's past days, each for the newest question only.
class ArchiveWatch : public QObject {
    Q_OBJECT

  public:
    ArchiveWatch(ArchiveKeeper& keeper, const FeedScheduler& feeds, const SettingsModel& settings,
                 PlaceWeather& watched, OtherPlaces& others, QuakeWatch& quakes,
                 QObject* parent = nullptr);

    ArchiveKeeper& keeper() const { return keeper_; }

    // Asks what the archive last knew of every place and the feed, for the start to show.
    void _read_last_known();

    // The Earthquakes tab's archive, while it is chosen: the events of the level chosen, between
    // the days given (each end open when none), shown in place of the feed's unless a newer
    // question replaced this one.
    void _query_archive(std::optional<std::chrono::sys_days> from,
                        std::optional<std::chrono::sys_days> to);
    // Every event of the archive's view as the table has it, not only its page (an export);
    // `done` is called on this thread with them, in the table's order.
    void read_whole_view(std::function<void(std::shared_ptr<const std::vector<QuakeEvent>>)> done);
    // The past days of a place; answered by past_days_read.
    void _read_past_days(GeoPoint place);
    // The past days last read, and of which place.
    const std::optional<PastDays>& past() const { return past_; }
    const std::optional<GeoPoint>& past_place() const { return past_place_; }

    // "Clear Archive", once the user has agreed.
    void _clear_archive();

  signals:
    // What the archive last knew has been handed to every place and to the earthquakes.
    void last_known_applied();
    // The answer to the newest question of the archive's events came; they are shown next.
    void events_answered();
    void past_days_read(nimbrel::GeoPoint place);
    // Something the archive tells of itself, once a spell, for the status line.
    void notice(const std::string& text);

  private:
    void keep_what_is_heard(const FeedScheduler& feeds);
    void _apply_last_known(const std::shared_ptr<LastKnown>& known,
                           const std::vector<PlaceSurvey>& surveys);
    void _on_archive_events(std::uint64_t query, const std::shared_ptr<EventPage>& page);
    // A page of the archive as the view now is, for the span last asked for.
    void query_page();
    EventQuery span_query() const;
    void _on_archive_news(const ArchiveNews& news);
    void _apply_archive_keep();

    ArchiveKeeper& keeper_;
    const SettingsModel& settings_;
    PlaceWeather& watched_;
    OtherPlaces& others_;
    QuakeWatch& quakes_;
    // The number of the newest question of the archive's events; older answers are dropped.
    std::uint64_t archive_query_ = 0;
    // The days last asked for (either end open).
    std::optional<std::chrono::sys_days> from_, to_;
    // A new order or filter typed key by key asks once it rests.
    QTimer* view_changed_ = nullptr;
    // The questions of a whole view, numbered apart from the pages', and what each answers to.
    std::uint64_t whole_query_ = std::uint64_t{1} << 63;
    std::map<std::uint64_t, std::function<void(std::shared_ptr<const std::vector<QuakeEvent>>)>>
        whole_reads_;
    std::optional<GeoPoint> past_place_;
    std::optional<PastDays> past_;
    // Whether the status line has told of the archive's trouble in this spell of it.
    bool trouble_told_ = false;
    // Whether the file was looked over and the old forgotten in this run: once, after the start
    // showed what the archive knew.
    bool checked_ = false;
};

}  // namespace nimbrel
