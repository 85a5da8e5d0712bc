// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "foundation/geo/geo.h"
#include "shell/app/tabs.h"

namespace nimbrel {

class AppCore;

// Connects the archive to the tabs: the marks of what is not current on every view that shows
// what the archive knew, the Earthquakes tab's archive within its span of days, the Weather
// tab's past days of the place it shows, and the archive's size, keeping and clearing on the
// Settings tab.
class ArchiveLink : public QObject {
    Q_OBJECT

  public:
    ArchiveLink(AppCore& core, const Tabs& tabs);

    // Marks every view of what is shown from the archive with its time.
    void _show_as_of();
    // The Earthquakes tab's archive, while it is chosen, within the tab's span of days.
    void _query_archive();
    // The past days of the place the Weather tab shows.
    void _read_past_days();
    void _show_past_days(GeoPoint place);
    // "Clear Archive" on the Settings tab, once the user has agreed.
    void _clear_archive();

  private:
    void connect_as_of();
    void connect_quakes_archive();
    void connect_past_days();

    AppCore& core_;
    Tabs tabs_;
};

}  // namespace nimbrel
