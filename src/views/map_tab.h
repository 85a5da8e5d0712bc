// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;
#include <optional>
#include <vector>

#include "foundation/geo/geo.h"
#include "foundation/records.h"
#include "widgets/world_map.h"

namespace nimbrel {

class WorldMap;
class WrappingLabel;

// The Map tab: the earthquakes shown on a world map around the watched place, with the
// selected event's details line under it.
class MapTab : public QFrame {
    Q_OBJECT

  public:
    explicit MapTab(QWidget* parent = nullptr);

    // The events shown, in their order: an index here is a row of the Earthquakes table.
    void show_events(const ShownEvents& shown);
    void show_location(GeoPoint where, const QString& label);
    // The places beside the watched one, marked with their labels.
    void show_other_places(std::vector<WorldMap::MapPlace> places);
    void show_threshold(double magnitude);
    // The unit of the rings and the distances; the selection's line follows.
    void show_distance_unit(DistanceUnit unit);
    // The official warnings' areas, under the events.
    void show_warning_areas(std::vector<WarningArea> areas);
    // The card's note: what the events are when they are not this run's feed ("as of ...",
    // "From the archive"); empty: none.
    void show_note(const QString& note);
    // Highlights one event (an index into the events shown) and describes it under the map;
    // nullopt clears both.
    void select_event(std::optional<std::size_t> index);

  signals:
    // The user chose an event on the map (a click, Page Up or Down), or chose none (a click on
    // the sea, Escape).
    void event_chosen(std::size_t index);
    void selection_cleared();
    // The user double-clicked an event on the map.
    void event_opened(std::size_t index);

  private:
    WorldMap* map_;
    WrappingLabel* details_;
    QLabel* note_;
};

}  // namespace nimbrel
