// SPDX-License-Identifier: GPL-3.0-or-later
#include "map_tab.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "foundation/quakes/quake_text.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/number_text.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/qt_text.h"
#include "widgets/theme.h"
#include "widgets/world_map.h"
#include "widgets/wrapping_label.h"

namespace nimbrel {

MapTab::MapTab(QWidget* parent) : QFrame(parent) {
    QGridLayout* grid = page_grid(this);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);

    auto [card, body] = make_card(this, "World Map");
    note_ = add_card_note(card, "map_as_of");
    grid->addWidget(card, 0, 0);
    auto* body_grid = fill_with<QGridLayout>(body);
    map_ = new WorldMap(body);
    map_->setObjectName("world_map");
    body_grid->addWidget(map_, 0, 0);

    const SelectionStrip strip = make_selection_strip(this, "map_details");
    details_ = strip.details;
    auto* reset = make_button("Reset View", strip.frame, "TButton", "btn_map_reset");
    connect(reset, &QPushButton::clicked, map_, &WorldMap::reset_view);
    strip.row->addWidget(reset);
    grid->addWidget(strip.frame, 1, 0);

    connect(map_, &WorldMap::event_clicked, this, &MapTab::event_chosen);
    connect(map_, &WorldMap::event_opened, this, &MapTab::event_opened);
    connect(map_, &WorldMap::background_clicked, this, &MapTab::selection_cleared);
}

void MapTab::show_note(const QString& note) {
    nimbrel::show_note(note_, note);
}

void MapTab::show_events(const ShownEvents& shown) {
    map_->set_events(shown);
    select_event(std::nullopt);
}

void MapTab::show_location(GeoPoint where, const QString& label) {
    map_->set_location(where, label);
    select_event(map_->selected());  // the distance in the details line changes
}

void MapTab::show_other_places(std::vector<WorldMap::MapPlace> places) {
    map_->set_other_places(std::move(places));
}

void MapTab::show_threshold(double magnitude) {
    map_->set_threshold(magnitude);
}

void MapTab::show_distance_unit(DistanceUnit unit) {
    map_->set_distance_unit(unit);
    // The line holds finished text in the former unit; selecting the same index again writes it
    // anew, and with nothing selected it stays at SELECTION_NONE.
    select_event(map_->selected());
}

void MapTab::select_event(std::optional<std::size_t> index) {
    map_->set_selected(index);
    // The index is read back because the map's own answer counts: it is used below to index
    // events() without a range check.
    index = map_->selected();
    if (!index) {
        details_->set_text(SELECTION_NONE);
        return;
    }
    const QuakeEvent& e = map_->events()[*index];
    const double km = great_circle_km(map_->location(), {e.lat, e.lon});
    const std::string label = map_->label().toStdString();
    std::string details =
        quake_selection_text(e) + " | " + distance_from(km, label, map_->distance_unit());
    // Joined only when there is text, so that the line never ends in a bare separator.
    if (const std::string shaking = shaking_details_text(e, map_->location(), label);
        !shaking.empty())
        details += " | " + shaking;
    details_->set_text(qtext(details));
}

void MapTab::show_warning_areas(std::vector<WarningArea> areas) {
    map_->set_warning_areas(std::move(areas));
}

}  // namespace nimbrel
