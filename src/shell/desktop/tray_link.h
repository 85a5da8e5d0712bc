// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace nimbrel {

class AppCore;
class Tray;

// Connects the state to the tray's icon: its tooltip (the place, the earthquakes, the alerts,
// the warnings, the shaking and what holds at each place beside the watched one), the menu's
// alert line and the icon's mark, anew whenever the alerts are weighed or the place moves.
class TrayLink : public QObject {
    Q_OBJECT

  public:
    TrayLink(AppCore& core, Tray& tray);

    void _update_tray();

  private:
    AppCore& core_;
    Tray& tray_;
};

}  // namespace nimbrel
