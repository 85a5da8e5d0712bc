// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/archive/archive_link.h"

#include "foundation/text/values.h"
#include "shell/app/app_core.h"
#include "shell/archive/archive_keeper.h"
#include "shell/archive/archive_watch.h"
#include "shell/places/other_places.h"
#include "shell/places/place_focus.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/places_card.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "views/weather_tab.h"
#include "widgets/qt_text.h"

namespace nimbrel {

// Joins the archive to the tabs by signals: changes of place, range, feed or settings send a query
// through the archive watch, and the answers come back later as signals that redraw the tabs. The
// handlers read the present state from core_ and the tabs instead of relying on what a signal
// carried. Since answers arrive late, one for a place no longer shown has to be dropped. Nothing
// is queried while the links are made; the first reads follow the last known data being applied,
// or an earlier change.
ArchiveLink::ArchiveLink(AppCore& core, const Tabs& tabs)
    : QObject(tabs.window), core_(core), tabs_(tabs) {
    connect(&core.archive(), &ArchiveKeeper::size_changed, this,
            [this](std::uint64_t bytes) { tabs_.settings->show_archive_size(bytes); });
    connect(tabs.settings, &SettingsTab::clear_archive_requested, this,
            &ArchiveLink::_clear_archive);
    connect_as_of();
    connect_quakes_archive();
    connect_past_days();
}

// Any of these signals leads to the same full redraw of the marks, so it does not matter which
// part changes first, nor how many change together.
void ArchiveLink::connect_as_of() {
    // The marks of what is not current follow every part they mark.
    const PlaceWeather& watched = core_.weather();
    // The braced list is deduced as one type: a signal with other arguments cannot join it and
    // needs a connect of its own.
    for (auto part :
         {&PlaceWeather::reading_changed, &PlaceWeather::forecast_changed,
          &PlaceWeather::warnings_changed, &PlaceWeather::air_changed, &PlaceWeather::moved})
        connect(&watched, part, this, &ArchiveLink::_show_as_of);
    connect(&core_.others(), &OtherPlaces::changed, this, &ArchiveLink::_show_as_of);
    connect(&core_.others(), &OtherPlaces::weather_changed, this, &ArchiveLink::_show_as_of);
    connect(&core_.quakes(), &QuakeWatch::result_changed, this, &ArchiveLink::_show_as_of);
    connect(&core_.quakes(), &QuakeWatch::arrangement_changed, this, &ArchiveLink::_show_as_of);
    // The Weather tab's marks belong to the place viewed, so they change with it even when no new
    // data has come.
    connect(&core_.focus(), &PlaceFocus::viewed_changed, this, &ArchiveLink::_show_as_of);
}

void ArchiveLink::connect_quakes_archive() {
    const SettingsModel& settings = core_.settings();
    connect(&settings, &SettingsModel::quake_archive_changed, this, [this] {
        if (core_.settings().values().quake_archive)
            _query_archive();
        else
            core_.quakes().show_feed();
    });
    connect(tabs_.quakes, &QuakesTab::range_changed, this, &ArchiveLink::_query_archive);
    // A new level is the archive's too, and so are new events of the feed.
    connect(&settings, &SettingsModel::quake_feed_changed, this, &ArchiveLink::_query_archive);
    // Follows the write and not the feed's arrival: a store waits about a quarter of a second, so
    // a query made on arrival could be answered without the new events.
    connect(&core_.archive(), &ArchiveKeeper::quakes_stored, this, &ArchiveLink::_query_archive);
    ArchiveWatch& watch = core_.archive_watch();
    // The time shown is when the answer came, by the environment's clock, not the time of any
    // event.
    connect(&watch, &ArchiveWatch::events_answered, this, [this] {
        tabs_.quakes->show_fetched(qtext("archive read " + fmt_ts(core_.env().clock())));
    });
    // Asks only for what is still lacking: the past days if none are held yet, the events if the
    // archive is not on show already.
    connect(&watch, &ArchiveWatch::last_known_applied, this, [this] {
        if (!core_.archive_watch().past()) _read_past_days();
        if (!core_.quakes().showing_archive()) _query_archive();
    });
}

void ArchiveLink::connect_past_days() {
    // The past days of the place the Weather tab shows, read again as its readings come.
    const PlaceFocus& focus = core_.focus();
    connect(&focus, &PlaceFocus::viewed_changed, this, &ArchiveLink::_read_past_days);
    // With no place viewed, the tab shows the watched one, so the watched place's readings count
    // only then; changes among the other places count only while one is viewed.
    connect(&core_.weather(), &PlaceWeather::reading_changed, this, [this] {
        if (!core_.focus().viewed()) _read_past_days();
    });
    connect(&core_.others(), &OtherPlaces::changed, this, [this] {
        if (core_.focus().viewed()) _read_past_days();
    });
    connect(&core_.settings(), &SettingsModel::location_changed, this,
            &ArchiveLink::_read_past_days);
    connect(&core_.archive_watch(), &ArchiveWatch::past_days_read, this,
            &ArchiveLink::_show_past_days);
    // New units need no new read: the days already held are drawn again, and with no place held
    // there is nothing to draw.
    connect(&core_.settings(), &SettingsModel::units_changed, this, [this] {
        if (const auto& place = core_.archive_watch().past_place()) _show_past_days(*place);
    });
}

void ArchiveLink::_show_as_of() {
    // Each part shown of the archive, named with its time; a fresh answer takes its mark away.
    const QuakeWatch& quakes = core_.quakes();
    const PartsAsOf watched = core_.weather().archived_as_of();
    // The order here is the order in the line. A part without a time is not from the archive and
    // is left out.
    const std::pair<const char*, std::optional<TimePoint>> parts[] = {
        {"weather", watched.reading},
        {"earthquakes", quakes.archived_as_of()},
        {"forecast", watched.forecast},
        {"warnings", watched.warnings},
        {"air", watched.air}};
    std::string line;
    // The empty line marks the first part named, which gets the heading; later ones get the dot.
    // With only a reading and air from the archive, the line reads "Last known, not current:
    // weather ... · air ...". With neither, it stays empty and is passed on all the same.
    for (const auto& [name, at] : parts)
        if (at)
            line += (line.empty() ? "Last known, not current: " : " · ") + std::string(name) + " " +
                    as_of_text(*at);
    tabs_.overview->show_as_of(line);

    // The Weather tab: the place it shows.
    const PartsAsOf shown = core_.focus().shown_weather().archived_as_of();
    tabs_.weather->show_as_of(WeatherPart::Reading, shown.reading);
    tabs_.weather->show_as_of(WeatherPart::Forecast, shown.forecast);
    tabs_.weather->show_as_of(WeatherPart::Warnings, shown.warnings);
    tabs_.weather->show_as_of(WeatherPart::Air, shown.air);

    // The earthquakes: the feed's result the archive knew, or the archive itself.
    const std::optional<TimePoint> quakes_as_of =
        quakes.showing_archive() ? std::nullopt : quakes.archived_as_of();
    // Three cases: the archive itself on show has no single time, so the tab gets none and the map
    // says where the events are from; a feed result the archive knew gets its time on both; a
    // fresh result gets neither.
    tabs_.quakes->show_as_of(quakes_as_of);
    tabs_.map->show_note(quakes.showing_archive() ? QString("From the archive")
                         : quakes_as_of           ? qtext(as_of_text(*quakes_as_of))
                                                  : QString());

    // The Places card: the oldest reading that is the archive's.
    std::optional<TimePoint> oldest = watched.reading;
    const OtherPlaces& others = core_.others();
    // Starts from the watched place's time and keeps the earliest: with none there, and others at
    // 10:00 and 08:00, the card shows 08:00. Places with a fresh reading are passed over.
    for (std::size_t i = 0; i < others.size(); ++i)
        if (const std::optional<TimePoint> at = others.weather(i).archived_as_of().reading;
            at && (!oldest || *at < *oldest))
            oldest = at;
    tabs_.overview->places_card()->show_as_of(oldest ? qtext(as_of_text(*oldest)) : QString());
}

// The range is taken from the tab at each call, so a query set off by a setting or a store still
// covers the days chosen there now.
void ArchiveLink::_query_archive() {
    core_.archive_watch()._query_archive(tabs_.quakes->range_from(), tabs_.quakes->range_to());
}

void ArchiveLink::_read_past_days() {
    core_.archive_watch()._read_past_days(core_.focus().shown_weather().place());
}

// Runs for an answer from the archive and again when the units change.
void ArchiveLink::_show_past_days(GeoPoint place) {
    // A place no longer shown: its days are not this one's.
    if (!(core_.focus().shown_weather().place() == place)) return;
    const std::optional<PastDays>& past = core_.archive_watch().past();
    if (!past) return;
    // Measured at the end of the days read, not at the present time, so a redraw for new units
    // tells the same difference. Where none can be told, the text stays empty.
    const std::optional<double> delta = warmer_than_yesterday(past->readings, past->to);
    tabs_.weather->show_past_days(
        *past, delta ? than_yesterday_text(*delta, units_of(core_.settings().values()).temperature)
                     : std::string());
}

void ArchiveLink::_clear_archive() {
    if (!core_.env().dialogs->question(tabs_.window, "Clear Archive",
                                       "Forget every reading, forecast, warning and earthquake "
                                       "the archive keeps? This cannot be undone."))
        return;
    // The clearing is asked for before the two reads that refresh the tabs; the other way round,
    // they could be answered with what is about to be forgotten.
    core_.archive_watch()._clear_archive();
    _read_past_days();
    _query_archive();
}

}  // namespace nimbrel
