// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTimer>
#include <algorithm>

#include "foundation/alerts/alert_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "nimbrel_app.h"
#include "views/overview_tab.h"
#include "widgets/qt_text.h"

namespace nimbrel {

// Runs the overview tab's clock and its alert text. Building the tab records boot_time_ and arms a
// single-shot timer; a tick writes the UTC time and the uptime, then arms the next one, until
// closing_ ends the chain. Apart from the clock, _update_overview_alerts evaluates quakes and
// weather once against the settings and passes that one state to the text and the notifications;
// it needs the tab built first.
QWidget* NimbrelApp::_build_overview_tab() {
    tab_overview_ = new OverviewTab(qtext(settings_.location_label), nb_);
    boot_time_ = clock_seconds();
    QTimer::singleShot(CLOCK_TICK_MS, this, &NimbrelApp::_tick_clock);
    return tab_overview_;
}

// Kept in fractional seconds since the clock's epoch, the same unit _tick_clock subtracts
// boot_time_ in.
double NimbrelApp::clock_seconds() const {
    return std::chrono::duration<double>(env_.clock().time_since_epoch()).count();
}

void NimbrelApp::_tick_clock() {
    if (closing_) return;
    const TimePoint now = env_.clock();
    const double elapsed_seconds =
        std::chrono::duration<double>(now.time_since_epoch()).count() - boot_time_;
    // A clock set back to before the start shows no time rather than a negative one.
    const auto elapsed = static_cast<std::int64_t>(std::max(0.0, elapsed_seconds));
    // With 3725 seconds elapsed, 3725 / 3600 is 1, 125 / 60 is 2 and 3725 % 60 is 5, so the text
    // is 01:02:05. Hours are not wrapped into days.
    tab_overview_->show_clock(
        qtext("UTC: " + fmt_ts(now)),
        qtext("Uptime: " + zero_padded(elapsed / 3600, 2) + ":" +
              zero_padded(elapsed % 3600 / 60, 2) + ":" + zero_padded(elapsed % 60, 2)));
    // A new hour moves the forecast's chart, outlook and warning on.
    if (forecast_hour_ && std::chrono::floor<std::chrono::hours>(now) != *forecast_hour_)
        _show_forecast();
    QTimer::singleShot(CLOCK_TICK_MS, this, &NimbrelApp::_tick_clock);
}

void NimbrelApp::_update_overview_alerts() {
    const AlertState state = evaluate_alerts(
        quakes_.all(), last_weather_, settings_.mag_alert_threshold, {settings_.lat, settings_.lon},
        {settings_.nearby_radius_km, settings_.nearby_min_mag});
    const std::string alerts =
        alert_text(state, quakes_.all(), settings_.mag_alert_threshold, settings_.location_label);
    tab_overview_->show_alerts(qtext(alerts));
    // An empty text still goes to the tab, so it hears that the alerts ended, but adds no preview
    // line. A standing alert adds one on every run.
    if (!alerts.empty()) _append_preview("ALERT", alerts);
    alerts_text_ = alerts;
    _update_tray();
    _notify_alerts(state);
}

void NimbrelApp::_append_preview(const std::string& tag, const std::string& msg) {
    if (tab_overview_ == nullptr) return;
    tab_overview_->append_preview(qtext("[" + fmt_ts(utc_now()) + "] " + tag + ": " + msg + "\n"));
}

}  // namespace nimbrel
