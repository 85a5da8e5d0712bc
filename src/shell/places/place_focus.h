// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <optional>
#include <utility>

#include "foundation/places/places.h"

namespace nimbrel {

class OtherPlaces;
class PlaceWeather;
class SettingsModel;

// Which place each tab speaks of: the place the Weather tab shows and the place the Earthquakes
// tab (and the map) measure from. Each is the watched place or one beside it; one that leaves
// the list gives the watched place back, and a new watched place is measured from at once.
// Every chooser names the places in one order: the watched one first (row 0), then the others.
class PlaceFocus : public QObject {
    Q_OBJECT

  public:
    PlaceFocus(const SettingsModel& settings, const OtherPlaces& others,
               const PlaceWeather& watched, QObject* parent = nullptr);

    // The place a chooser's row names beside the watched one; none for row 0 (the watched place)
    // and for a row past the list.
    std::optional<SavedPlace> place_at_row(int row) const;
    // The labels of a chooser and the row of `chosen` (0: none chosen, the watched place).
    std::pair<QStringList, int> choices(const std::optional<SavedPlace>& chosen) const;

    // The Weather tab's choice, by the chooser's row.
    void view_row(int row);
    // The place beside the watched one the Weather tab shows; none while it shows the watched.
    const std::optional<SavedPlace>& viewed() const { return viewed_; }
    // That place's weather, or the watched place's.
    const PlaceWeather& shown_weather() const;
    // That place as the Weather tab names it.
    SavedPlace shown_place() const;

    // The Earthquakes tab's choice, by the chooser's row.
    void measure_from_row(int row);
    const std::optional<SavedPlace>& measured_from() const { return measured_from_; }
    // The place the Earthquakes tab and the map measure from.
    SavedPlace quake_place() const;

  signals:
    void viewed_changed();
    void measured_from_changed();
    // The labels the choosers offer changed (the list, or the watched place).
    void choices_changed();

  private:
    // The list changed: a place chosen that left it gives the watched place back.
    void follow_list();
    // The place chosen, as the list now holds it: none when it is not in the list.
    std::optional<SavedPlace> listed(const std::optional<SavedPlace>& place) const;

    const SettingsModel& settings_;
    const OtherPlaces& others_;
    const PlaceWeather& watched_;
    std::optional<SavedPlace> viewed_;
    std::optional<SavedPlace> measured_from_;
};

}  // namespace nimbrel
