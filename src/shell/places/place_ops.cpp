// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTimer>

#include "feeds/geocoding_client.h"
#include "foundation/text/number_text.h"
#include "shell/app/nimbrel_app.h"
#include "shell/places/place_search.h"
#include "views/settings_tab.h"
#include "widgets/qt_text.h"

namespace nimbrel {

namespace {

// Fewer characters than this match too much to be worth asking about.
constexpr qsizetype PLACE_NAME_MIN_CHARS = 2;

}  // namespace

// Starts the search for the name typed in the settings; the answer comes later to
// _on_places_found. Characters are counted as code points, since QString's own size counts UTF-16
// units and would take one character outside the basic plane for two.
void NimbrelApp::_find_place() {
    const QString name = tab_settings_->field_text("location_label").trimmed();
    if (name.toUcs4().size() < PLACE_NAME_MIN_CHARS) {
        env_.dialogs->error(this, "Find Place", "Type at least 2 characters of a place name.");
        return;
    }
    if (!place_search_->find(name))
        env_.dialogs->error(this, "Place Search Failed", "no thread could be started for it");
}

void NimbrelApp::_on_places_found(PlaceSearchResult result) {
    // Answered outside the queue pump, so that a dialog open here never holds results back.
    QTimer::singleShot(0, this, [this, result = std::move(result)] {
        // The window may have begun to close between the queuing of this call and its run.
        if (closing_) return;
        if (!result.error.empty()) {
            env_.dialogs->error(this, "Place Search Failed", qtext(result.error));
            return;
        }
        if (result.places.empty()) {
            // The name is taken from the search, not from the field, which the user may have
            // edited since.
            env_.dialogs->information(this, "No Place Found",
                                      "No place matches \"" + place_search_->name() + "\".");
            return;
        }
        // Rows are built one for one in the order of result.places, because the chosen row is used
        // below as an index into it. Skipping or sorting rows here would pick the wrong place. An
        // unknown population is left blank rather than shown as 0.
        std::vector<QStringList> rows;
        for (const Place& p : result.places)
            rows.push_back({qtext(p.name), qtext(p.region), qtext(p.country),
                            qtext(fixed(p.lat, 4)), qtext(fixed(p.lon, 4)),
                            p.population ? QString::number(*p.population) : QString()});
        const std::optional<int> chosen = env_.dialogs->choose_row(
            this, "Choose a Place",
            {"Name", "Region", "Country", "Latitude", "Longitude", "Population"}, rows);
        // No choice leaves the fields as they were. The sign is tested before the cast, which
        // would turn a negative row into a huge index.
        if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= rows.size()) return;
        const Place& p = result.places[static_cast<std::size_t>(*chosen)];
        // The table's coordinates are rounded to 4 decimals for reading; the fields are filled
        // from the place's own values, so that rounding does not move the point.
        tab_settings_->set_location_fields(qtext(place_label(p, result.places)),
                                           qtext(plain_text(p.lat)), qtext(plain_text(p.lon)));
    });
}

}  // namespace nimbrel
