// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

#include "foundation/alerts/alert_text.h"
#include "foundation/alerts/tray_status.h"
#include "foundation/platform/autostart.h"
#include "foundation/quakes/shaking.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/app/nimbrel_app.h"
#include "shell/desktop/tray.h"
#include "shell/places/other_places.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/settings_tab.h"
#include "widgets/qt_text.h"

namespace nimbrel {

void NimbrelApp::_build_tray() {
    tray_ = new Tray(env_.tray_check_ms, this);
}

void NimbrelApp::connect_tray() {
    connect(tray_, &Tray::toggle_requested, this, &NimbrelApp::_toggle_window);
    connect(tray_, &Tray::show_requested, this, &NimbrelApp::_bring_forward);
    connect(tray_, &Tray::hide_requested, this, &QWidget::hide);
    connect(tray_, &Tray::refresh_requested, this, &NimbrelApp::_trigger_fetch_all);
    connect(tray_, &Tray::about_requested, this, &NimbrelApp::_show_about);
    connect(tray_, &Tray::quit_requested, this, &NimbrelApp::_quit);
    connect(tray_, &Tray::presence_changed, this, &NimbrelApp::_on_tray_presence);
    tray_->show_window_state(on_view());
    tab_settings_->set_tray_offered(tray_->present());
    _update_tray();
}

void NimbrelApp::_update_tray() {
    const std::string& alerts = monitor_->text();
    const Settings& s = settings_->values();
    const Units units = units_of(s);
    // The feed's result, this run's or what the archive knew of it, each line marked as of its
    // time while it stands in.
    const bool quakes_known = quakes_->heard() || quakes_->archived_as_of();
    const TrayAsOf as_of{weather_->archived_as_of().reading, quakes_->archived_as_of()};
    std::string tooltip = tray_status_text(
        s.location_label, weather_->reading(), quakes_known ? &quakes_->all() : nullptr, alerts,
        quakes_known ? &quakes_->survey_at({s.lat, s.lon}).strongest : nullptr, units, as_of);
    // The official warnings are named; one at or above the level told of marks the icon too.
    if (!warnings_in_force_.empty()) tooltip += "\nWarnings: " + warnings_line(warnings_in_force_);
    const Severity level = notify_level(s.warnings_notify_from);
    const bool warned = std::ranges::any_of(
        warnings_in_force_, [level](const OfficialWarning& w) { return w.severity >= level; });
    // The shaking expected at the place: the strongest, and the alert when it holds.
    const AlertState& state = monitor_->state();
    const std::string shaking_alert = _shaking_alert_line();
    if (quakes_->heard())
        tooltip += "\n" + (shaking_alert.empty()
                               ? strongest_shaking_line(
                                     quakes_->all(), quakes_->survey_at({s.lat, s.lon}).felt_here,
                                     s.location_label, units.distance)
                               : shaking_alert);
    std::string alert_line = tray_alert_line(alerts);
    if (alerts.empty() && !shaking_alert.empty())
        alert_line = shaking_alert_headline(state.shaking->intensity, s.location_label);
    else if (alerts.empty() && warned)
        alert_line = "Warnings: " + warnings_line(warnings_in_force_);
    // A line for each place beside the watched one where an alert or a warning holds; the first
    // of them speaks for the icon when nothing holds at the watched place.
    bool elsewhere = false;
    for (std::size_t i = 0; i < place_alerts_.size() && i < others_->size(); ++i) {
        if (!place_alerts_[i].holds()) continue;
        const std::string line = others_->place(i).label + ": " +
                                 place_alert_text(place_alerts_[i], quakes_->all(), units.distance);
        tooltip += "\n" + line;
        if (alerts.empty() && shaking_alert.empty() && !warned && !elsewhere) alert_line = line;
        elsewhere = true;
    }
    tray_->show_state(qtext(tooltip), qtext(alert_line),
                      !alerts.empty() || warned || !shaking_alert.empty() || elsewhere);
}

std::string NimbrelApp::_shaking_alert_line() const {
    const Settings& s = settings_->values();
    // Weighed for another place: the next evaluation, which a new place's fetch brings, tells.
    if (!(monitor_->weighed_at() == GeoPoint{s.lat, s.lon})) return {};
    return shaking_alert_line(monitor_->state(), quakes_->fresh(), s.location_label,
                              units_of(s).distance);
}

void NimbrelApp::_toggle_window() {
    if (on_view())
        hide();
    else
        _bring_forward();
}

void NimbrelApp::_quit() {
    if (closing_) return;
    _on_close();
    hide();
}

void NimbrelApp::_on_tray_presence(bool present) {
    tab_settings_->set_tray_offered(present);
    // Without a tray, a hidden window could not be reached again.
    if (!present && !closing_ && !isVisible()) _bring_forward();
}

void NimbrelApp::_on_autostart_toggled(bool on) {
    const std::string program = env_.program_path.empty()
                                    ? QCoreApplication::applicationFilePath().toStdString()
                                    : env_.program_path;
    const std::string failure = set_autostart(env_.autostart_dir, on, program);
    if (failure.empty()) return;
    const std::string entry = (env_.autostart_dir / DESKTOP_FILE_NAME).string();
    env_.dialogs->error(this, "Start with the Desktop Session",
                        qtext((on ? "The autostart entry could not be written:\n"
                                  : "The autostart entry could not be removed:\n") +
                              entry + "\n\n" + failure));
    // The box shows what the file now says, not what was asked.
    tab_settings_->set_autostart_checked(autostart_enabled(env_.autostart_dir));
}

void NimbrelApp::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    tray_->show_window_state(on_view());
}

void NimbrelApp::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    tray_->show_window_state(false);
}

void NimbrelApp::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) tray_->show_window_state(on_view());
}

}  // namespace nimbrel
