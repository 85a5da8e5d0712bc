// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "foundation/files/file_io.h"
#include "foundation/quakes/event_export.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/app/nimbrel_app.h"
#include "shell/archive/archive_keeper.h"
#include "shell/places/other_places.h"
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

namespace {

std::optional<std::chrono::days> keep_of(const Settings& s) {
    if (s.archive_keep_days <= 0) return std::nullopt;
    return std::chrono::days(s.archive_keep_days);
}

// Whether a warnings answer says what holds at the place (a list, or that no service covers it).
bool heard_warnings(const WarningsResult& r) {
    return r.error.empty() && (r.warnings || r.coverage == Coverage::NotCovered);
}

}  // namespace

void NimbrelApp::connect_archive() {
    // Everything heard is kept, each answer as it came.
    connect(feeds_, &FeedScheduler::weather_arrived, archive_, &ArchiveKeeper::store_reading);
    connect(feeds_, &FeedScheduler::forecast_arrived, this, [this](const ForecastResult& r) {
        if (r.forecast) archive_->store_forecast(*r.forecast);
    });
    connect(feeds_, &FeedScheduler::warnings_arrived, this, [this](const WarningsResult& r) {
        if (heard_warnings(r)) archive_->store_warnings(r);
    });
    connect(feeds_, &FeedScheduler::air_arrived, this, [this](const AirResult& r) {
        if (r.air) archive_->store_air(*r.air);
    });
    connect(feeds_, &FeedScheduler::quakes_arrived, this,
            [this](const std::shared_ptr<const std::vector<QuakeEvent>>& events,
                   const std::string& feed, const std::vector<PlaceSurvey>&) {
                archive_->store_quakes(
                    feed.empty() ? quake_feed_name(settings_->values().quake_feed) : feed, events);
            });
    connect(feeds_, &FeedScheduler::places_weather_arrived, this,
            [this](const PlacesWeatherResult& r) { archive_->store_readings(r.readings); });
    connect(feeds_, &FeedScheduler::other_place_answered, this, [this](const ResultMessage& m) {
        if (const auto* f = std::get_if<ForecastResult>(&m.payload); f && f->forecast)
            archive_->store_forecast(*f->forecast);
        else if (const auto* w = std::get_if<WarningsResult>(&m.payload); w && heard_warnings(*w))
            archive_->store_warnings(*w);
        else if (const auto* a = std::get_if<AirResult>(&m.payload); a && a->air)
            archive_->store_air(*a->air);
    });

    connect(archive_, &ArchiveKeeper::last_known_read, this, &NimbrelApp::_apply_last_known);
    connect(archive_, &ArchiveKeeper::told, this, &NimbrelApp::_on_archive_news);
    connect(archive_, &ArchiveKeeper::size_changed, this,
            [this](std::uint64_t bytes) { tab_settings_->show_archive_size(bytes); });

    // The marks of what is not current follow every part they mark.
    connect(weather_, &PlaceWeather::reading_changed, this, &NimbrelApp::_show_as_of);
    connect(weather_, &PlaceWeather::forecast_changed, this, &NimbrelApp::_show_as_of);
    connect(weather_, &PlaceWeather::warnings_changed, this, &NimbrelApp::_show_as_of);
    connect(weather_, &PlaceWeather::air_changed, this, &NimbrelApp::_show_as_of);
    connect(others_, &OtherPlaces::changed, this, &NimbrelApp::_show_as_of);
    connect(others_, &OtherPlaces::weather_changed, this, &NimbrelApp::_show_as_of);
    connect(quakes_, &QuakeWatch::result_changed, this, &NimbrelApp::_show_as_of);
    connect(quakes_, &QuakeWatch::arrangement_changed, this, &NimbrelApp::_show_as_of);
    connect(tab_weather_, &WeatherTab::place_chosen, this, &NimbrelApp::_show_as_of);

    // The Earthquakes tab's archive.
    connect(settings_, &SettingsModel::quake_archive_changed, this, [this] {
        if (settings_->values().quake_archive)
            _query_archive();
        else
            quakes_->show_feed();
    });
    connect(tab_quakes_, &QuakesTab::range_changed, this, &NimbrelApp::_query_archive);
    // A new level is the archive's too.
    connect(settings_, &SettingsModel::quake_feed_changed, this, &NimbrelApp::_query_archive);
    connect(archive_, &ArchiveKeeper::events_read, this, &NimbrelApp::_on_archive_events);
    // New events of the feed are the archive's too.
    connect(archive_, &ArchiveKeeper::quakes_stored, this, [this] {
        if (settings_->values().quake_archive) _query_archive();
    });
    connect(tab_quakes_, &QuakesTab::export_csv_requested, this, [this] { _export_events(false); });
    connect(tab_quakes_, &QuakesTab::export_geojson_requested, this,
            [this] { _export_events(true); });

    // The past days of the place the Weather tab shows, read again as its readings come.
    connect(tab_weather_, &WeatherTab::place_chosen, this, &NimbrelApp::_read_past_days);
    connect(weather_, &PlaceWeather::reading_changed, this, [this] {
        if (!_viewed_other()) _read_past_days();
    });
    connect(others_, &OtherPlaces::changed, this, [this] {
        if (_viewed_other()) _read_past_days();
    });
    connect(archive_, &ArchiveKeeper::past_days_read, this, &NimbrelApp::_show_past_days);
    connect(settings_, &SettingsModel::units_changed, this, [this] {
        if (past_place_ && past_) _show_past_days(*past_place_, *past_);
    });

    connect(tab_settings_, &SettingsTab::archive_keep_chosen, this,
            [this](int days) { settings_->set_archive_keep_days(days); });
    connect(settings_, &SettingsModel::archive_keep_changed, this,
            &NimbrelApp::_apply_archive_keep);
    connect(tab_settings_, &SettingsTab::clear_archive_requested, this,
            &NimbrelApp::_clear_archive);
    connect(settings_, &SettingsModel::location_changed, this, &NimbrelApp::_read_last_known);
    connect(settings_, &SettingsModel::location_changed, this, &NimbrelApp::_read_past_days);
}

void NimbrelApp::_read_last_known() {
    const Settings& s = settings_->values();
    std::vector<GeoPoint> places = {{s.lat, s.lon}};
    for (const SavedPlace& p : settings_->places()) places.push_back(p.point());
    archive_->read_last_known(places, quake_feed_name(s.quake_feed), places);
}

void NimbrelApp::_apply_last_known(const std::shared_ptr<LastKnown>& known,
                                   const std::vector<PlaceSurvey>& surveys) {
    const Settings& s = settings_->values();
    // Each place by its point: the list may have changed while the archive was read.
    for (const LastKnownPlace& place : known->places) {
        if (place.place == GeoPoint{s.lat, s.lon}) weather_->take_archived(place);
        for (std::size_t i = 0; i < others_->size(); ++i)
            if (others_->place(i).point() == place.place) others_->weather(i).take_archived(place);
    }
    if (known->quakes && !quakes_->heard()) {
        const TimePoint fetched = known->quakes->fetched;
        quakes_->set_archived(
            std::make_shared<const std::vector<QuakeEvent>>(std::move(known->quakes->events)),
            surveys, fetched);
    }
    if (!past_) _read_past_days();
    if (settings_->values().quake_archive && !quakes_->showing_archive()) _query_archive();
    // Once the start has shown what it can: the file looked over, the old forgotten.
    if (!archive_checked_) {
        archive_checked_ = true;
        archive_->check();
        archive_->keep_for(keep_of(settings_->values()));
    }
}

void NimbrelApp::_show_as_of() {
    // Each part shown of the archive, named with its time; a fresh answer takes its mark away.
    const PlaceWeather::AsOf watched = weather_->archived_as_of();
    const std::pair<const char*, std::optional<TimePoint>> parts[] = {
        {"weather", watched.reading},
        {"earthquakes", quakes_->archived_as_of()},
        {"forecast", watched.forecast},
        {"warnings", watched.warnings},
        {"air", watched.air}};
    std::string line;
    for (const auto& [name, at] : parts)
        if (at)
            line += (line.empty() ? "Last known, not current: " : " · ") + std::string(name) + " " +
                    as_of_text(*at);
    tab_overview_->show_as_of(line);

    // The Weather tab: the place it shows.
    const PlaceWeather::AsOf shown =
        (_viewed_other() ? *_viewed_other() : *weather_).archived_as_of();
    tab_weather_->show_as_of(WeatherPart::Reading, shown.reading);
    tab_weather_->show_as_of(WeatherPart::Forecast, shown.forecast);
    tab_weather_->show_as_of(WeatherPart::Warnings, shown.warnings);
    tab_weather_->show_as_of(WeatherPart::Air, shown.air);

    // The earthquakes: the feed's result the archive knew, or the archive itself.
    const std::optional<TimePoint> quakes_as_of =
        quakes_->showing_archive() ? std::nullopt : quakes_->archived_as_of();
    tab_quakes_->show_as_of(quakes_as_of);
    tab_map_->show_note(quakes_->showing_archive() ? QString("From the archive")
                        : quakes_as_of             ? qtext(as_of_text(*quakes_as_of))
                                                   : QString());

    // The Places card: the oldest reading that is the archive's.
    std::optional<TimePoint> oldest = watched.reading;
    for (std::size_t i = 0; i < others_->size(); ++i)
        if (const std::optional<TimePoint> at = others_->weather(i).archived_as_of().reading;
            at && (!oldest || *at < *oldest))
            oldest = at;
    tab_overview_->places_card()->show_as_of(oldest ? qtext(as_of_text(*oldest)) : QString());
    // The tray's lines are marked as the Overview's are: told anew only when those changed.
    if (line != tray_as_of_) {
        tray_as_of_ = line;
        _update_tray();
    }
}

void NimbrelApp::_on_archive_news(const ArchiveNews& news) {
    // Said once a spell, in the status line, which keeps it in its tooltip: no log line.
    switch (news.kind) {
        case ArchiveNews::Kind::SetAside:
            show_lasting_notice("The archive was damaged and was set aside as " + news.detail +
                                "; a new archive was started");
            return;
        case ArchiveNews::Kind::Unwritable:
            if (archive_trouble_told_) return;
            archive_trouble_told_ = true;
            show_lasting_notice("The archive cannot be written (" + news.detail +
                                "); it is tried again every minute, and nothing else stops");
            return;
        case ArchiveNews::Kind::Writable:
            archive_trouble_told_ = false;
            return;
        case ArchiveNews::Kind::TooNew:
            show_lasting_notice("The archive was written by a newer Nimbrel and is left as it is");
            return;
    }
}

void NimbrelApp::_query_archive() {
    if (!settings_->values().quake_archive) return;
    archive_->read_events(++archive_query_,
                          archive_query(settings_->values().quake_feed.level,
                                        tab_quakes_->range_from(), tab_quakes_->range_to()));
}

void NimbrelApp::_on_archive_events(std::uint64_t query,
                                    const std::shared_ptr<const std::vector<QuakeEvent>>& events) {
    // An answer to a query a newer one replaced, or one that came after the archive was left.
    if (query != archive_query_ || !settings_->values().quake_archive) return;
    tab_quakes_->show_fetched(qtext("archive read " + fmt_ts(env_.clock())));
    quakes_->show_archive(events);
}

void NimbrelApp::_read_past_days() {
    const PlaceWeather& shown = _viewed_other() ? *_viewed_other() : *weather_;
    archive_->read_past_days(shown.place());
}

void NimbrelApp::_show_past_days(GeoPoint place, const PastDays& past) {
    const PlaceWeather& shown = _viewed_other() ? *_viewed_other() : *weather_;
    // A place no longer shown: its days are not this one's.
    if (!(shown.place() == place)) return;
    past_place_ = place;
    past_ = past;
    const std::optional<double> delta = warmer_than_yesterday(past.readings, past.to);
    tab_weather_->show_past_days(
        past, delta ? than_yesterday_text(*delta, units_of(settings_->values()).temperature)
                    : std::string());
}

void NimbrelApp::_export_events(bool geojson) {
    const ShownEvents events = quakes_->arranged().shown_events();
    if (events.empty()) {
        env_.dialogs->information(this, "Export Events", "No events to export.");
        return;
    }
    const QString path =
        geojson ? env_.dialogs->save_file(
                      this, "Export Events (GeoJSON)", "geojson",
                      {"GeoJSON files (*.geojson)", "JSON files (*.json)", "All files (*.*)"})
                : env_.dialogs->save_file(this, "Export Events (CSV)", "csv",
                                          {"CSV files (*.csv)", "All files (*.*)"});
    if (path.isEmpty()) return;
    // Tens of thousands of events take a moment to write out: off the UI thread, through the
    // writer that replaces a file only once the new one is whole.
    auto* writing = new QFutureWatcher<std::string>(this);
    connect(writing, &QFutureWatcher<std::string>::finished, this, [this, writing] {
        writing->deleteLater();
        if (const std::string failure = writing->result(); !failure.empty())
            env_.dialogs->error(this, "Export Failed", qtext(failure));
    });
    writing->setFuture(QtConcurrent::run([events, place = _quake_place().point(), geojson,
                                          target = path.toStdString()] {
        // The CSV's line ends are RFC 4180's on every system.
        return replace_file(target, geojson ? to_platform_line_ends(events_geojson(events, place))
                                            : events_csv(events, place));
    }));
}

void NimbrelApp::_apply_archive_keep() {
    archive_->keep_for(keep_of(settings_->values()));
}

void NimbrelApp::_clear_archive() {
    if (!env_.dialogs->question(this, "Clear Archive",
                                "Forget every reading, forecast, warning and earthquake the "
                                "archive keeps? This cannot be undone."))
        return;
    archive_->clear();
    past_.reset();
    _read_past_days();
    if (settings_->values().quake_archive) _query_archive();
}

}  // namespace nimbrel
