// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "shell/app/tabs.h"

namespace nimbrel {

class AppCore;
struct PlaceSearchResult;

// Connects the places to the tabs: the Settings tab's list of places beside the watched one with
// its buttons and Find Place, and the Overview's Places card, one row per place with its weather,
// warnings, shaking and alerts; a row chosen there shows that place on the Weather tab.
class PlacesLink : public QObject {
    Q_OBJECT

  public:
    PlacesLink(AppCore& core, const Tabs& tabs);

    // The Overview's Places card from every place's report and what holds there.
    void _show_places();
    // The Places card's buttons on the Settings tab.
    void _add_place();
    void _watch_place(int row);
    // Asks the geocoding service for the location label's text on a worker.
    void _find_place();
    // Offers the matches of the newest search; fills the fields it was asked for (the location
    // fields, or those of the place to add) with the one chosen.
    void _on_places_found(PlaceSearchResult result);

  private:
    void connect_settings_tab();
    // Asks for `typed` on a worker, its answer going to the place to add or the location.
    void find_place_for(const QString& typed, bool new_place);

    AppCore& core_;
    Tabs tabs_;
    bool finding_new_place_ = false;
};

}  // namespace nimbrel
