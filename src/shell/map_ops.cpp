// SPDX-License-Identifier: GPL-3.0-or-later
#include "nimbrel_app.h"
#include "views/map_tab.h"
#include "views/quakes_tab.h"
#include "widgets/qt_text.h"

namespace nimbrel {

QWidget* NimbrelApp::_build_map_tab() {
    tab_map_ = new MapTab(nb_);
    _show_map_context();
    // The map shows the events the table shows, in the same order, so an event's index is its
    // row there; one beyond the table's rows clears the table's selection.
    connect(tab_map_, &MapTab::event_chosen, this,
            [this](std::size_t index) { tab_quakes_->select_row(index); });
    connect(tab_map_, &MapTab::event_opened, this, [this](std::size_t index) {
        const std::vector<std::size_t>& shown = quakes_.shown();
        if (index < shown.size()) _open_quake_page(quakes_.all()[shown[index]]);
    });
    return tab_map_;
}

void NimbrelApp::_show_map_context() {
    tab_map_->show_location({settings_.lat, settings_.lon}, qtext(settings_.location_label));
    tab_map_->show_threshold(settings_.mag_alert_threshold);
}

}  // namespace nimbrel
