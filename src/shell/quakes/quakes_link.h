// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <optional>

#include "shell/app/tabs.h"

namespace nimbrel {

class AppCore;
class QuakeWatch;
class ShownEvents;
struct QuakeEvent;

// Connects the earthquakes to the tabs that show them: the Earthquakes tab's table, details
// line, choices and buttons, the map, and the Overview's lines of the newest event and of the
// strongest shaking expected at the place. The table and the map are given what is shown only
// while in sight; the one behind catches up once brought forward.
class QuakesLink : public QObject {
    Q_OBJECT

  public:
    QuakesLink(AppCore& core, const Tabs& tabs);

    // The table and the map anew, after the result, the order or the filter changed.
    void _show_quakes();
    // The table or the map given what is shown and its selection, if it is behind and in front.
    void _catch_up_quake_views();
    // The selected event, as an index into the whole result.
    std::optional<int> _selected_quake_index() const;
    // The table's selection changed (a click, a key, a rebuild).
    void _on_quake_select();
    // Every view of the one selection shows it.
    void show_quake_selection();
    // The Overview's line of the strongest shaking expected at the place.
    void _show_shaking_here();
    void _copy_selected_quake_url();
    void _open_selected_quake_page();
    // Hands the event's page to the browser, if it is on the agency's site.
    void _open_quake_page(const QuakeEvent& event);
    void _on_mag_threshold_change();
    // The map around the place measured from, with its marks, chooser and selection.
    void _measure_quakes_from_place();
    // "Export Events (CSV)" and "(GeoJSON)": everything the table shows, sorted and filtered.
    void _export_events(bool geojson);

  signals:
    // A word for the status line that is not a log line (what an export wrote where).
    void told(const std::string& notice);

  private:
    void connect_tab();
    // The table given what is shown, with the counts of the archive's page where it is one.
    void show_table(const QuakeWatch& quakes);
    // Writes the events to `path` off the UI thread and says so in the status line.
    void write_export(const ShownEvents& events, const QString& path, bool geojson);
    void connect_map();
    void show_result();
    void show_place_choices();
    // The map's marks: every place but the one it measures from.
    void show_map_places();

    AppCore& core_;
    Tabs tabs_;
    // Whether the table and the map hold an older arrangement than the one shown: one out of
    // sight is given it when brought forward.
    bool table_behind_ = false;
    bool map_behind_ = false;
};

}  // namespace nimbrel
