// SPDX-License-Identifier: GPL-3.0-or-later
#include "alert_notifications.h"
#include "foundation/number_text.h"
#include "foundation/values.h"
#include "nimbrel_app.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "widgets/clipboard.h"
#include "widgets/step_field.h"

namespace nimbrel {

QWidget* NimbrelApp::_build_quakes_tab() {
    tab_quakes_ =
        new QuakesTab(QString::fromStdString(plain_text(settings_.mag_alert_threshold)), nb_);
    connect(tab_quakes_, &QuakesTab::refresh_requested, this, &NimbrelApp::_trigger_fetch_quakes);
    connect(tab_quakes_, &QuakesTab::copy_url_requested, this,
            &NimbrelApp::_copy_selected_quake_url);
    connect(tab_quakes_, &QuakesTab::threshold_stepped, this,
            &NimbrelApp::_on_mag_threshold_change);
    connect(tab_quakes_, &QuakesTab::selection_changed, this, &NimbrelApp::_on_quake_select);
    return tab_quakes_;
}

void NimbrelApp::_apply_quakes(std::vector<QuakeEvent> events) {
    last_quakes_ = std::move(events);
    alerts_->note_quakes_heard();
    log("OK quakes count=" + std::to_string(last_quakes_.size()));
    tab_quakes_->show_fetched(QString::fromStdString(fmt_ts(utc_now())));
    tab_quakes_->show_events(last_quakes_);
    tab_map_->show_events(last_quakes_);
    tab_overview_->show_quakes(last_quakes_);
    _update_overview_alerts();
}

std::optional<int> NimbrelApp::_selected_quake_index() const {
    return tab_quakes_->selected_row();
}

void NimbrelApp::_on_quake_select() {
    const std::optional<int> row = _selected_quake_index();
    const bool known = row && static_cast<std::size_t>(*row) < last_quakes_.size();
    tab_quakes_->show_selection(known ? &last_quakes_[static_cast<std::size_t>(*row)] : nullptr);
    // A row chosen in the table is the map's selection too; a table left without one leaves
    // the map's own (an event beyond the table's rows) as it is.
    if (known) tab_map_->select_event(static_cast<std::size_t>(*row));
}

void NimbrelApp::_copy_selected_quake_url() {
    const std::optional<int> row = _selected_quake_index();
    if (!row) {
        env_.dialogs->information(this, "Copy URL", "No earthquake selected.");
        return;
    }
    const auto index = static_cast<std::size_t>(*row);
    if (index >= last_quakes_.size() || last_quakes_[index].url.empty()) {
        env_.dialogs->information(this, "Copy URL", "No URL for selection.");
        return;
    }
    copy_to_clipboard(QString::fromStdString(last_quakes_[index].url));
    log("COPY quake url -> clipboard");
}

void NimbrelApp::_on_mag_threshold_change() {
    // A step has just written a number with one digit after the point.
    settings_.mag_alert_threshold =
        read_decimal_field(tab_quakes_->threshold_text()).value_or(settings_.mag_alert_threshold);
    tab_settings_->set_threshold_text(
        QString::fromStdString(plain_text(settings_.mag_alert_threshold)));
    _persist_config();
    _update_overview_alerts();
    _show_map_context();
}

}  // namespace nimbrel
