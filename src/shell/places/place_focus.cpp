// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/places/place_focus.h"

#include "shell/places/other_places.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "widgets/qt_text.h"

namespace nimbrel {

// Holds the two choices of place, one viewed and one measured from, and turns chooser rows into
// places and back. A choice is stored as a place rather than a row, since rows shift when the list
// changes; an empty choice means the watched place. When OtherPlaces changes, follow_list clears
// choices that left and then signals, while a new watched location clears the measuring choice
// alone.
PlaceFocus::PlaceFocus(const SettingsModel& settings, const OtherPlaces& others,
                       const PlaceWeather& watched, QObject* parent)
    : QObject(parent), settings_(settings), others_(others), watched_(watched) {
    connect(&others, &OtherPlaces::changed, this, &PlaceFocus::follow_list);
    connect(&settings, &SettingsModel::location_changed, this, [this] {
        // Nearest first measures from the place, and so does the shaking the tray tells; a new
        // watched place is measured from, whatever the Earthquakes tab measured from before.
        measured_from_.reset();
        // The choice is cleared before this, so a receiver that calls quake_place already gets the
        // new location. Row 0 bears the location's label, hence choices_changed as well.
        emit measured_from_changed();
        emit choices_changed();
    });
}

// Rows are one ahead of the list: with two other places, row 2 is others_.place(1) and row 3 names
// none. A negative row, as from a chooser with nothing selected, also gives none.
std::optional<SavedPlace> PlaceFocus::place_at_row(int row) const {
    if (row <= 0 || static_cast<std::size_t>(row) > others_.size()) return std::nullopt;
    return others_.place(static_cast<std::size_t>(row) - 1);
}

std::pair<QStringList, int> PlaceFocus::choices(const std::optional<SavedPlace>& chosen) const {
    QStringList labels = {qtext(settings_.values().location_label)};
    for (std::size_t i = 0; i < others_.size(); ++i) labels << qtext(others_.place(i).label);
    const std::optional<std::size_t> at = chosen ? others_.index_of(*chosen) : std::nullopt;
    // The reverse of place_at_row: list index 1 becomes row 2, and a choice no longer listed falls
    // back to row 0.
    return {labels, at ? static_cast<int>(*at) + 1 : 0};
}

void PlaceFocus::view_row(int row) {
    viewed_ = place_at_row(row);
    emit viewed_changed();
}

// Looked up on each call instead of keeping a pointer, because OtherPlaces deletes the weather of
// a place that leaves. Callers should not hold the reference across a list change.
const PlaceWeather& PlaceFocus::shown_weather() const {
    const std::optional<std::size_t> i = viewed_ ? others_.index_of(*viewed_) : std::nullopt;
    return i ? others_.weather(*i) : watched_;
}

SavedPlace PlaceFocus::shown_place() const {
    if (viewed_ && others_.index_of(*viewed_)) return *viewed_;
    const Settings& s = settings_.values();
    return {s.location_label, s.lat, s.lon};
}

void PlaceFocus::measure_from_row(int row) {
    measured_from_ = place_at_row(row);
    emit measured_from_changed();
}

// Unlike shown_place, this does not look the choice up in the list; it relies on follow_list
// having cleared one that left.
SavedPlace PlaceFocus::quake_place() const {
    if (measured_from_) return *measured_from_;
    const Settings& s = settings_.values();
    return {s.location_label, s.lat, s.lon};
}

std::optional<SavedPlace> PlaceFocus::listed(const std::optional<SavedPlace>& place) const {
    return place && others_.index_of(*place) ? place : std::nullopt;
}

void PlaceFocus::follow_list() {
    // Both choices are settled before the first signal, so no receiver sees one cleared and the
    // other stale. New readings also emit OtherPlaces::changed, so this runs often and tells of a
    // lost choice only when there is one.
    const bool viewed_left = viewed_ && !listed(viewed_);
    const bool measured_left = measured_from_ && !listed(measured_from_);
    if (viewed_left) viewed_.reset();
    if (measured_left) measured_from_.reset();
    emit choices_changed();
    if (viewed_left) emit viewed_changed();
    if (measured_left) emit measured_from_changed();
}

}  // namespace nimbrel
