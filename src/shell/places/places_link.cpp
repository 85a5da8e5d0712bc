// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/places/places_link.h"

#include <QTabWidget>
#include <QTimer>

#include "feeds/geocoding_client.h"
#include "foundation/text/number_text.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/app/app_core.h"
#include "shell/app/feed_plan.h"
#include "shell/places/place_focus.h"
#include "shell/places/place_reports.h"
#include "shell/places/place_search.h"
#include "shell/settings/settings_link.h"
#include "shell/settings/settings_model.h"
#include "views/overview_tab.h"
#include "views/places_card.h"
#include "views/settings_tab.h"
#include "views/weather_tab.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"

namespace nimbrel {

namespace {

// Fewer characters than this match too much to be worth asking about.
constexpr qsizetype PLACE_NAME_MIN_CHARS = 2;

}  // namespace

// Ties the list of places to the tabs in both directions: requests from the Settings tab change
// the settings, and newly weighed alerts redraw the Overview's Places card. A name search runs in
// two halves: find_place_for starts it and notes in finding_new_place_ which fields asked, then
// _on_places_found lets the user pick a match and fills those fields. Picking a match fills fields
// and no more; a place joins the list through _add_place.
PlacesLink::PlacesLink(AppCore& core, const Tabs& tabs)
    : QObject(tabs.window), core_(core), tabs_(tabs) {
    connect(&core.alerts(), &AlertMonitor::weighed, this, &PlacesLink::_show_places);
    connect(tabs.overview->places_card(), &PlacesCard::place_chosen, this, [this](int row) {
        core_.focus().view_row(row);
        tabs_.notebook->setCurrentWidget(tabs_.weather);
    });
    connect_settings_tab();
}

// The tab is given settings.places() as it is, so its row 0 is the first place beside the watched
// one. On the Places card row 0 is the watched place, so the two row numbers must not be mixed.
void PlacesLink::connect_settings_tab() {
    SettingsTab* tab = tabs_.settings;
    SettingsModel& settings = core_.settings();
    tab->show_places(settings.places());
    connect(&settings, &SettingsModel::places_changed, this,
            [this] { tabs_.settings->show_places(core_.settings().places()); });
    connect(tab, &SettingsTab::place_add_requested, this, &PlacesLink::_add_place);
    connect(tab, &SettingsTab::place_remove_requested, this,
            [this](int row) { core_.settings().remove_place(static_cast<std::size_t>(row)); });
    connect(tab, &SettingsTab::place_move_requested, this, [this](int row, int step) {
        core_.settings().move_place(static_cast<std::size_t>(row), step);
    });
    connect(tab, &SettingsTab::place_watch_requested, this, &PlacesLink::_watch_place);
    // Two signals have nearly the same name: this one searches for the location label's text,
    // while place_find_requested below searches for the label typed for a new place.
    connect(tab, &SettingsTab::find_place_requested, this, &PlacesLink::_find_place);
    connect(tab, &SettingsTab::place_find_requested, this,
            [this] { find_place_for(tabs_.settings->new_place().label, true); });
    connect(&core_.place_search(), &PlaceSearch::answered, this, &PlacesLink::_on_places_found);
}

void PlacesLink::_show_places() {
    PlacesCard* card = tabs_.overview->places_card();
    const std::vector<PlaceReport> reports = core_.reports().all();
    // The reports include the watched place, so a size of 1 means that no place stands beside it
    // and the card has nothing to compare.
    card->setVisible(reports.size() > 1);
    if (reports.size() <= 1) return;
    const AlertsNow& alerts = core_.alerts().alerts();
    const Units units = units_of(core_.settings().values());
    const PlaceAlert none;
    std::vector<PlaceLine> lines;
    // Reports and alerts share the index i, but the alerts may have been weighed for an earlier
    // list, so the place is compared as well. With Home, A, B weighed and A then removed,
    // reports[1] is B while alerts.places[1] is still A, and B's row shows no alert until the next
    // weighing.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const PlaceReport& r = reports[i];
        PlaceLine line = place_line(r.place.label, r.reading.get(), units, r.watched);
        line.warnings = place_warnings_text(r.coverage, r.warnings.get());
        line.shaking = shaking_status(r);
        // What holds there, as last weighed for this place.
        PlaceAlert alert =
            i < alerts.at.size() && alerts.places[i] == r.place ? alerts.at[i] : none;
        // Cleared before both calls of place_alert_text below, so neither the row's own text nor
        // what is added to the ALERTS line names the wind or air ahead from here.
        if (r.watched) alert.wind_ahead.clear(), alert.air_ahead.clear();
        line.alert = place_alert_text(alert, alerts.events(), units.distance);
        // The watched place's row also names what the ALERTS line holds (the feed's magnitude,
        // the wind, the nearby quake), which the line says already of the nearby quake.
        if (r.watched && !alerts.text.empty()) {
            // The nearby quake is dropped from this row's copy before the text is made again. An
            // ALERTS text "X" with "Y" left over gives "X · Y"; with nothing left over it is "X"
            // alone, without a separator.
            alert.nearby.reset();
            const std::string more = place_alert_text(alert, alerts.events(), units.distance);
            line.alert = alerts.text + (more.empty() ? "" : " · " + more);
        }
        lines.push_back(std::move(line));
    }
    card->show_places(lines);
}

void PlacesLink::_add_place() {
    const AppEnvironment& env = core_.env();
    // The checks of "Apply Location", on the place's own three fields.
    const QString needs = "A place needs a label, and its latitude and longitude as numbers.";
    const SettingsTab::NewPlace typed = tabs_.settings->new_place();
    const QString label = typed.label.trimmed();
    if (label.isEmpty()) {
        env.dialogs->error(tabs_.window, "Invalid Input", needs);
        return;
    }
    const std::optional<GeoPoint> at = typed_coordinates(core_, tabs_, typed.lat, typed.lon, needs);
    if (!at) return;
    if (!core_.settings().add_place({label.toStdString(), at->lat, at->lon})) {
        env.dialogs->error(tabs_.window, "Too Many Places",
                           "Nine places can stand beside the watched one; remove one first.");
        return;
    }
    // Reached after a successful add alone: each refusal above returns first and leaves the typed
    // text to be corrected.
    tabs_.settings->set_new_place({});
}

void PlacesLink::_watch_place(int row) {
    core_.settings().watch_place(static_cast<std::size_t>(row));
    // Read after watch_place, so the fields show the place watched from now on; they are filled
    // before location_applied runs.
    const Settings& s = core_.settings().values();
    tabs_.settings->set_location_fields(qtext(s.location_label), qtext(plain_text(s.lat)),
                                        qtext(plain_text(s.lon)));
    location_applied(core_);
}

void PlacesLink::_find_place() {
    find_place_for(tabs_.settings->field_text("location_label"), false);
}

void PlacesLink::find_place_for(const QString& typed, bool new_place) {
    const QString name = typed.trimmed();
    finding_new_place_ = new_place;
    const AppEnvironment& env = core_.env();
    // Counted in code points after trimming, not in QString's UTF-16 units: a single character
    // outside the basic plane has a size() of 2 but counts as 1 here, and is refused.
    if (name.toUcs4().size() < PLACE_NAME_MIN_CHARS) {
        env.dialogs->error(tabs_.window, "Find Place",
                           "Type at least 2 characters of a place name.");
        return;
    }
    if (!core_.place_search().find(name))
        env.dialogs->error(tabs_.window, "Place Search Failed",
                           "no thread could be started for it");
}

void PlacesLink::_on_places_found(PlaceSearchResult result) {
    // Answered outside the queue pump, so that a dialog open here never holds results back.
    QTimer::singleShot(0, this, [this, result = std::move(result)] {
        // The timer fires on a later turn of the event loop, and the plan may have stopped in
        // between; no dialog is opened then.
        if (core_.plan().stopped()) return;
        const AppEnvironment& env = core_.env();
        if (!result.error.empty()) {
            env.dialogs->error(tabs_.window, "Place Search Failed", qtext(result.error));
            return;
        }
        if (result.places.empty()) {
            env.dialogs->information(tabs_.window, "No Place Found",
                                     "No place matches \"" + core_.place_search().name() + "\".");
            return;
        }
        std::vector<QStringList> rows;
        // One row for each match, in the same order, so the row chosen is also the index into
        // result.places. The list rounds coordinates to four decimals, about 11 m of latitude,
        // while the fields are filled from the unrounded values. An unknown population leaves its
        // cell empty.
        for (const Place& p : result.places)
            rows.push_back({qtext(p.name), qtext(p.region), qtext(p.country),
                            qtext(fixed(p.lat, 4)), qtext(fixed(p.lon, 4)),
                            p.population ? QString::number(*p.population) : QString()});
        const std::optional<int> chosen = env.dialogs->choose_row(
            tabs_.window, "Choose a Place",
            {"Name", "Region", "Country", "Latitude", "Longitude", "Population"}, rows);
        // A dialog closed without a choice, or a row outside the list, leaves the fields as they
        // were.
        if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= rows.size()) return;
        const Place& p = result.places[static_cast<std::size_t>(*chosen)];
        const QString label = qtext(place_label(p, result.places));
        if (finding_new_place_)
            tabs_.settings->set_new_place(
                {label, qtext(plain_text(p.lat)), qtext(plain_text(p.lon))});
        else
            tabs_.settings->set_location_fields(label, qtext(plain_text(p.lat)),
                                                qtext(plain_text(p.lon)));
    });
}

}  // namespace nimbrel
