// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTimer>

#include "foundation/text/number_text.h"
#include "nimbrel_app.h"
#include "other_places.h"
#include "place_weather.h"
#include "settings_model.h"
#include "views/overview_tab.h"
#include "views/places_card.h"
#include "views/settings_tab.h"
#include "views/weather_tab.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"

namespace nimbrel {

// Keeps the places beside the watched one supplied with weather and shows them on the Overview's
// Places card, the Weather tab and the Settings tab. Answers from the feeds go into others_, whose
// changed signal redraws the card and whose weather_changed signal redraws the Weather tab if that
// place is on show. _places_rota asks for forecasts, warnings and air on a timer that renews
// itself. viewed_ holds the other place on show and is empty for the watched one; edits to the
// list go through the settings, and places_changed brings them back to others_ and the tabs.
void NimbrelApp::connect_places() {
    others_->follow(settings_->places());
    tab_settings_->show_places(settings_->places());
    connect(feeds_, &FeedScheduler::places_weather_arrived, others_, &OtherPlaces::take_readings);
    connect(feeds_, &FeedScheduler::other_place_answered, others_, &OtherPlaces::take);
    QTimer::singleShot(PLACES_ROTA_MS, this, &NimbrelApp::_places_rota);
    connect(others_, &OtherPlaces::changed, this, &NimbrelApp::_show_places);
    // The chooser follows the list; the cards follow the place they show.
    connect(others_, &OtherPlaces::changed, this, [this] {
        // A place shown that left the list gives the watched place back.
        const bool showing_other = viewed_.has_value();
        if (!_viewed_other()) viewed_.reset();
        _show_place_choices();
        if (showing_other) _show_weather_tab();
    });
    connect(others_, &OtherPlaces::weather_changed, this, [this](const PlaceWeather* w) {
        // Compares pointers: weather for a place that is not on show causes no redraw.
        if (_viewed_other() == w) _show_weather_tab();
    });
    connect(settings_, &SettingsModel::location_changed, this, &NimbrelApp::_show_place_choices);
    connect(weather_, &PlaceWeather::reading_changed, this, &NimbrelApp::_show_places);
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
        // Row 0 is the watched place, so row 2 means place 1 of others_. Row 0 or a row past the
        // end leaves viewed_ empty, which shows the watched place.
        if (row > 0 && static_cast<std::size_t>(row) <= others_->size())
            viewed_ = others_->place(static_cast<std::size_t>(row) - 1);
        _show_weather_tab();
        nb_->setCurrentWidget(tab_weather_);
    });
    // Draws the card once for the list as it starts; the signals connected above cover later
    // changes.
    _show_places();
}

// Sets its own next turn before looking for work, so a turn with nothing due keeps the rota going;
// once closing_ is set, no further turn is set.
void NimbrelApp::_places_rota() {
    if (closing_) return;
    QTimer::singleShot(PLACES_ROTA_MS, this, &NimbrelApp::_places_rota);
    const std::optional<Rota::Due> due = rota_.next(settings_->places(), clock_seconds());
    // The index was counted in the settings' list and is about to be used on others_, so it is
    // checked against the size of the latter.
    if (!due || due->place >= others_->size()) return;
    const SavedPlace& p = others_->place(due->place);
    switch (due->feed) {
        case PlaceFeed::Forecast:
            // Coordinates go into the job by value, because p refers into a list that may change
            // before the worker runs.
            feeds_->run([lat = p.lat, lon = p.lon](const Fetcher& f) {
                f.fetch_forecast(lat, lon, OTHER_PLACE_TAG);
            });
            return;
        case PlaceFeed::Warnings:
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

// The watched place's line comes first and the others follow in list order, which is what lets the
// card's place_chosen handler read row n as place n - 1. With no other place the card is hidden
// and no lines are made.
void NimbrelApp::_show_places() {
    PlacesCard* card = tab_overview_->places_card();
    card->setVisible(others_->size() > 0);
    if (others_->size() == 0) return;
    const Settings& s = settings_->values();
    const Units units = units_of(s);
    std::vector<PlaceLine> lines = {place_line(s.location_label, weather_->reading(), units, true)};
    for (std::size_t i = 0; i < others_->size(); ++i)
        lines.push_back(
            place_line(others_->place(i).label, others_->weather(i).reading(), units, false));
    card->show_places(lines);
}

void NimbrelApp::_add_place() {
    // The same checks as "Apply Location", for the same three fields.
    const QString label = tab_settings_->field_text("location_label").trimmed();
    const std::optional<double> lat = read_decimal_field(tab_settings_->field_text("lat"));
    const std::optional<double> lon = read_decimal_field(tab_settings_->field_text("lon"));
    // An empty optional means that the field did not read as a number; it is tested here because
    // both values are dereferenced below.
    if (label.isEmpty() || !lat || !lon) {
        env_.dialogs->error(this, "Invalid Input",
                            "A place needs a label, and its latitude and longitude as numbers.");
        return;
    }
    // Numbers outside the ranges get a message of their own: a longitude of 200 passes the check
    // above and stops here.
    if (!valid_coordinates(*lat, *lon)) {
        env_.dialogs->error(this, "Invalid Coordinates",
                            "Latitude must be [-90, 90] and longitude [-180, 180].");
        return;
    }
    if (!settings_->add_place({label.toStdString(), *lat, *lon}))
        env_.dialogs->error(this, "Too Many Places",
                            "Nine places can stand beside the watched one; remove one first.");
}

// Changes the settings first, then fills the location fields from them, so that the fields and the
// settings agree when _location_applied runs.
void NimbrelApp::_watch_place(int row) {
    settings_->watch_place(static_cast<std::size_t>(row));
    const Settings& s = settings_->values();
    tab_settings_->set_location_fields(qtext(s.location_label), qtext(plain_text(s.lat)),
                                       qtext(plain_text(s.lon)));
    _location_applied();
}

}  // namespace nimbrel
