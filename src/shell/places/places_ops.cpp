// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTimer>

#include "foundation/text/number_text.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/app/nimbrel_app.h"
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
#include "widgets/step_field.h"

namespace nimbrel {

// Keeps the places beside the watched one supplied with data, weighs what holds at each, and shows
// the result on the Overview, Weather, Quakes and Map tabs. Answers from the feeds go into
// others_, whose signals lead to _weigh_places; that refills place_alerts_, updates the
// notifications, and then redraws the Places card and the tray. _places_rota asks for forecasts,
// warnings and air in turn on a timer that renews itself. viewed_ and measured_from_ hold the
// place shown and the place quakes are measured from; empty, they stand for the watched place, and
// both are emptied when their place leaves the list.
void NimbrelApp::connect_places() {
    others_->follow(settings_->places());
    tab_settings_->show_places(settings_->places());
    connect(feeds_, &FeedScheduler::places_weather_arrived, others_, &OtherPlaces::take_readings);
    connect(feeds_, &FeedScheduler::other_place_answered, others_, &OtherPlaces::take);
    QTimer::singleShot(PLACES_ROTA_MS, this, &NimbrelApp::_places_rota);
    // What holds at each place is weighed anew when what it is weighed from changed.
    connect(others_, &OtherPlaces::changed, this, &NimbrelApp::_weigh_places);
    connect(quakes_, &QuakeWatch::result_changed, this, &NimbrelApp::_weigh_places);
    connect(settings_, &SettingsModel::alert_rules_applied, this, &NimbrelApp::_weigh_places);
    connect(monitor_, &AlertMonitor::evaluated, this, &NimbrelApp::_show_places);
    // The chooser follows the list; the cards follow the place they show.
    connect(others_, &OtherPlaces::changed, this, [this] {
        // A place shown that left the list gives the watched place back.
        const bool showing_other = viewed_.has_value();
        if (!_viewed_other()) viewed_.reset();
        _show_place_choices();
        if (showing_other) _show_weather_tab();
        // So does the place the earthquakes are measured from.
        if (measured_from_ && !others_->index_of(*measured_from_)) {
            measured_from_.reset();
            _measure_quakes_from_place();
        }
        // Drawn even when the measuring place has not changed, because the list behind the choices
        // and the marks has.
        _show_quake_place_choices();
        _show_map_places();
    });
    connect(tab_quakes_, &QuakesTab::place_chosen, this, [this](int row) {
        measured_from_.reset();
        // Row 0 is the watched place and row n is place n - 1 of others_. With three other places,
        // rows 1 to 3 give places 0 to 2; row 0, or a row past the end, leaves measured_from_
        // empty and so measures from the watched place.
        if (row > 0 && static_cast<std::size_t>(row) <= others_->size())
            measured_from_ = others_->place(static_cast<std::size_t>(row) - 1);
        _measure_quakes_from_place();
    });
    connect(others_, &OtherPlaces::weather_changed, this, [this](const PlaceWeather* w) {
        // The pointers are compared, so news of a place that is not on show leaves the Weather tab
        // alone; the weighing below is done whichever place it was.
        if (_viewed_other() == w) _show_weather_tab();
        _weigh_places();
    });
    connect(settings_, &SettingsModel::location_changed, this, &NimbrelApp::_show_place_choices);
    connect(settings_, &SettingsModel::location_changed, this,
            &NimbrelApp::_show_quake_place_choices);
    connect(weather_, &PlaceWeather::reading_changed, this, &NimbrelApp::_show_places);
    connect(weather_, &PlaceWeather::warnings_changed, this, &NimbrelApp::_show_places);
    connect(settings_, &SettingsModel::units_changed, this, &NimbrelApp::_show_places);
    connect(settings_, &SettingsModel::places_changed, this, [this] {
        others_->follow(settings_->places());
        tab_settings_->show_places(settings_->places());
        // A new list is asked for at once; its interval counts from here.
        schedule_feeds();
        feeds_->set_last_fetch(Feed::PlacesWeather, clock_seconds());
        feeds_->fetch(Feed::PlacesWeather);
    });
    connect(tab_settings_, &SettingsTab::place_add_requested, this, &NimbrelApp::_add_place);
    connect(tab_settings_, &SettingsTab::place_remove_requested, this,
            [this](int row) { settings_->remove_place(static_cast<std::size_t>(row)); });
    connect(tab_settings_, &SettingsTab::place_move_requested, this, [this](int row, int step) {
        settings_->move_place(static_cast<std::size_t>(row), step);
    });
    connect(tab_settings_, &SettingsTab::place_watch_requested, this, &NimbrelApp::_watch_place);
    connect(tab_overview_->places_card(), &PlacesCard::place_chosen, this, [this](int row) {
        viewed_.reset();
        if (row > 0 && static_cast<std::size_t>(row) <= others_->size())
            viewed_ = others_->place(static_cast<std::size_t>(row) - 1);
        _show_weather_tab();
        nb_->setCurrentWidget(tab_weather_);
    });
    // The connections above act on later changes, so the first state is drawn here. The Places
    // card needs no call of its own, since _weigh_places ends by showing it.
    _weigh_places();
    _show_quake_place_choices();
    _show_map_places();
}

// Each turn starts at most one request. The next turn is set before anything else can return, so a
// turn with nothing due does not end the rota; closing_ does.
void NimbrelApp::_places_rota() {
    if (closing_) return;
    QTimer::singleShot(PLACES_ROTA_MS, this, &NimbrelApp::_places_rota);
    const std::optional<Rota::Due> due = rota_.next(settings_->places(), clock_seconds());
    // The rota counts places in the settings' list, while the index is used on others_, so it is
    // checked against that list's own size.
    if (!due || due->place >= others_->size()) return;
    const SavedPlace& p = others_->place(due->place);
    switch (due->feed) {
        case PlaceFeed::Forecast:
            // The coordinates are copied into the job: p refers to an entry of others_, which may
            // change before the worker gets to it.
            feeds_->run([lat = p.lat, lon = p.lon](const Fetcher& f) {
                f.fetch_forecast(lat, lon, OTHER_PLACE_TAG);
            });
            return;
        case PlaceFeed::Warnings:
            // The coverage cache is fetched from others_ here, before the job is handed over, so
            // the worker does not look into the list itself.
            feeds_->run(
                [lat = p.lat, lon = p.lon,
                 coverage = others_->weather(due->place).coverage_cache()](const Fetcher& f) {
                    f.fetch_warnings(lat, lon, *coverage, OTHER_PLACE_TAG);
                });
            return;
        case PlaceFeed::Air:
            feeds_->run([lat = p.lat, lon = p.lon](const Fetcher& f) {
                f.fetch_air(lat, lon, OTHER_PLACE_TAG);
            });
            return;
    }
}

namespace {

// Nothing known and nothing in force stay apart: without any warnings data the result is nullopt,
// while data with no warning in force at `now` gives an empty list.
std::optional<std::vector<OfficialWarning>> in_force_at(const PlaceWeather& weather,
                                                        TimePoint now) {
    if (!weather.warnings()) return std::nullopt;
    return warnings_in_force(*weather.warnings(), now);
}

}  // namespace

// Puts the monitor's findings for the watched place into the form used for the other places, so
// that _show_places can make every row in the same way. Warnings are cut to those at or above the
// level chosen for notifications; one exactly at that level is kept.
PlaceAlert NimbrelApp::_watched_alert() const {
    const AlertState& state = monitor_->state();
    PlaceAlert alert{state.nearby, state.shaking, {}};
    const Severity level = notify_level(settings_->values().warnings_notify_from);
    for (const OfficialWarning& w : warnings_in_force_)
        if (w.severity >= level) alert.warnings.push_back(w);
    return alert;
}

// Weighs every place beside the watched one from scratch, under one set of rules and at one
// moment, so that no two places are judged by different times.
void NimbrelApp::_weigh_places() {
    const Settings& s = settings_->values();
    const PlaceRules rules{{s.nearby_radius_km, s.nearby_min_mag},
                           static_cast<int>(s.shaking_alert_level),
                           notify_level(s.warnings_notify_from)};
    const TimePoint now = env_.clock();
    // Entry i belongs to place i of others_, and _show_places reads it by that index, so the list
    // is emptied and refilled in the same order.
    place_alerts_.clear();
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < others_->size(); ++i) {
        const SavedPlace& p = others_->place(i);
        // Of this run's answers only: what the archive knew is weighed by no alert.
        const PlaceWeather& w = others_->weather(i);
        // Missing warnings are weighed as an empty list; warnings_known, set below, keeps "none in
        // force" apart from "no answer yet".
        const std::vector<OfficialWarning> in_force =
            w.fresh_warnings() ? warnings_in_force(*w.fresh_warnings(), now)
                               : std::vector<OfficialWarning>{};
        // Before the first result the feed is not known to be quiet: nothing is weighed of it.
        PlaceAlert alert = quakes_->heard()
                               ? weigh_place(quakes_->all(), quakes_->survey_at(p.point()),
                                             p.point(), rules, in_force)
                               : weigh_place({}, {}, p.point(), rules, in_force);
        // The wind and the air ahead, weighed and allowed as the watched place's are.
        const std::optional<Forecast>& forecast = w.fresh_forecast();
        const std::optional<AirQuality>& air = w.fresh_air();
        alert.warnings_known = w.fresh_warnings().has_value();
        alert.forecast_known = forecast.has_value();
        alert.air_known = air.has_value();
        // The text stays empty unless the setting is on, a forecast has come in this run, and
        // wind_ahead finds something in it.
        if (forecast && s.warn_wind_ahead)
            if (const std::optional<WindAhead> wind = wind_ahead(*forecast, now))
                alert.wind_ahead = wind_ahead_text(*forecast, *wind, units_of(s));
        if (air && s.warn_air) alert.air_ahead = air_ahead_text(*air, now);
        // Must come before the next step, which moves the alert into place_alerts_ and leaves this
        // one emptied.
        notifications_->update_place(p.label, alert, quakes_->all(), s);
        place_alerts_.push_back(std::move(alert));
        labels.push_back(p.label);
    }
    // Given the labels of the whole list once the loop is done, the same labels update_place was
    // called with.
    notifications_->keep_places(labels);
    // place_alerts_ is complete only from here on; drawn earlier, the later rows would have shown
    // no alert.
    _show_places();
    _update_tray();
}

// Returns a copy, so the caller's place stays good even if measured_from_ is reset afterwards.
SavedPlace NimbrelApp::_quake_place() const {
    if (measured_from_) return *measured_from_;
    const Settings& s = settings_->values();
    return {s.location_label, s.lat, s.lon};
}

// Brings everything that depends on the measuring place into line after measured_from_ has
// changed: the map's location, the distances' origin in quakes_, the other marks, the chooser and
// the selected quake. Callers set or reset measured_from_ first.
void NimbrelApp::_measure_quakes_from_place() {
    const SavedPlace from = _quake_place();
    tab_map_->show_location(from.point(), qtext(from.label));
    quakes_->set_here(from.point());
    _show_map_places();
    _show_quake_place_choices();
    show_quake_selection();
}

void NimbrelApp::_show_quake_place_choices() {
    const auto [labels, current] = _place_choices(measured_from_);
    tab_quakes_->show_place_choices(labels, current);
}

// Marks the places other than the one quakes are measured from, which show_location marks. With
// Home watched and A and B beside it, measuring from Home marks A and B; measuring from A marks
// Home and B.
void NimbrelApp::_show_map_places() {
    std::vector<WorldMap::MapPlace> marks;
    if (measured_from_) {
        const Settings& s = settings_->values();
        marks.push_back({{s.lat, s.lon}, qtext(s.location_label)});
    }
    for (std::size_t i = 0; i < others_->size(); ++i)
        if (!(measured_from_ && others_->place(i) == *measured_from_))
            marks.push_back({others_->place(i).point(), qtext(others_->place(i).label)});
    tab_map_->show_other_places(std::move(marks));
}

// Makes one line for the watched place and one for each other place, in the order of others_. The
// card's place_chosen handler counts on this order when it turns row n into place n - 1.
void NimbrelApp::_show_places() {
    PlacesCard* card = tab_overview_->places_card();
    card->setVisible(others_->size() > 0);
    if (others_->size() == 0) return;
    const Settings& s = settings_->values();
    const Units units = units_of(s);
    const TimePoint now = env_.clock();
    const auto line_of = [&](const std::string& label, const PlaceWeather& weather,
                             const QuakeSurvey* survey, const PlaceAlert& alert, bool watched) {
        PlaceLine line = place_line(label, weather.reading(), units, watched);
        line.warnings = place_warnings_text(weather.coverage(), in_force_at(weather, now));
        line.shaking = place_shaking_text(survey);
        line.alert = place_alert_text(alert, quakes_->all(), units.distance);
        return line;
    };
    // Before the feed's first result the rows get a null survey instead of one that would look
    // like a quiet feed.
    const bool heard = quakes_->heard();
    // A copy of its own, since the nearby quake is taken out of it below for the second text.
    PlaceAlert watched = _watched_alert();
    std::vector<PlaceLine> lines = {line_of(s.location_label, *weather_,
                                            heard ? &quakes_->survey_at({s.lat, s.lon}) : nullptr,
                                            watched, true)};
    // The watched place's row also names what the ALERTS line holds (the feed's magnitude, the
    // wind, the nearby quake), which the line says already of the nearby quake.
    if (const std::string& alerts = monitor_->text(); !alerts.empty()) {
        watched.nearby.reset();
        const std::string more = place_alert_text(watched, quakes_->all(), units.distance);
        // An ALERTS text "X" with "Y" left over gives "X · Y"; with nothing left over the
        // separator is omitted.
        lines.front().alert = alerts + (more.empty() ? "" : " · " + more);
    }
    const PlaceAlert none;
    // This can run while place_alerts_ is shorter than the list: with two places and one alert
    // weighed, the second row takes the empty `none`.
    for (std::size_t i = 0; i < others_->size(); ++i)
        lines.push_back(line_of(others_->place(i).label, others_->weather(i),
                                heard ? &quakes_->survey_at(others_->place(i).point()) : nullptr,
                                i < place_alerts_.size() ? place_alerts_[i] : none, false));
    card->show_places(lines);
}

void NimbrelApp::_add_place() {
    // The same checks as "Apply Location", for the same three fields.
    const QString label = tab_settings_->field_text("location_label").trimmed();
    const std::optional<double> lat = read_decimal_field(tab_settings_->field_text("lat"));
    const std::optional<double> lon = read_decimal_field(tab_settings_->field_text("lon"));
    if (label.isEmpty() || !lat || !lon) {
        env_.dialogs->error(this, "Invalid Input",
                            "A place needs a label, and its latitude and longitude as numbers.");
        return;
    }
    // Asked after the number check, so each mistake has its own message: a latitude of 95 reads as
    // a number and is refused here.
    if (!valid_coordinates(*lat, *lon)) {
        env_.dialogs->error(this, "Invalid Coordinates",
                            "Latitude must be [-90, 90] and longitude [-180, 180].");
        return;
    }
    if (!settings_->add_place({label.toStdString(), *lat, *lon}))
        env_.dialogs->error(this, "Too Many Places",
                            "Nine places can stand beside the watched one; remove one first.");
}

// The settings change first; the location fields are then filled from the new values, before
// _location_applied acts on them.
void NimbrelApp::_watch_place(int row) {
    settings_->watch_place(static_cast<std::size_t>(row));
    const Settings& s = settings_->values();
    tab_settings_->set_location_fields(qtext(s.location_label), qtext(plain_text(s.lat)),
                                       qtext(plain_text(s.lon)));
    _location_applied();
}

}  // namespace nimbrel
