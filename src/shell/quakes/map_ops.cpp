// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/nimbrel_app.h"
#include "views/map_tab.h"

namespace nimbrel {

// Builds the map tab on nb_ and keeps it in tab_map_.
QWidget* NimbrelApp::_build_map_tab() {
    tab_map_ = new MapTab(nb_);
    return tab_map_;
}

}  // namespace nimbrel
