// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTimer>
#include <algorithm>

#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/app/nimbrel_app.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/overview_tab.h"
#include "widgets/qt_text.h"

namespace nimbrel {

// Fills the overview tab and routes each evaluated alert state to what shows or tells it. A
// monitor result goes to the tab's alert lines, its preview log, the tray and the notifications,
// while a timer that renews itself drives the clock and redraws what has gone out of date. The tab
// has to be built before the clock ticks or an alert arrives, because those handlers use
// tab_overview_ unchecked.
QWidget* NimbrelApp::_build_overview_tab() {
    tab_overview_ = new OverviewTab(qtext(settings_->values().location_label), nb_);
    return tab_overview_;
}

void NimbrelApp::connect_alerts() {
    // The four that follow the alerts, in the order they are told.
    connect(monitor_, &AlertMonitor::evaluated, this, &NimbrelApp::_update_overview_alerts);
    // An evaluation with empty text adds no preview line.
    connect(monitor_, &AlertMonitor::evaluated, this,
            [this](const AlertState&, const std::string& text) {
                if (!text.empty()) _append_preview("ALERT", text);
            });
    connect(monitor_, &AlertMonitor::evaluated, this, &NimbrelApp::_update_tray);
    // With notifications_ as the context object, Qt drops this link when that object is destroyed.
    // The fresh quakes and reading are fetched at each call, so the update weighs what is current
    // at that moment.
    connect(monitor_, &AlertMonitor::evaluated, notifications_,
            [this](const AlertState& state, const std::string&) {
                notifications_->update(state, quakes_->fresh(), weather_->fresh_reading(),
                                       settings_->values(), quakes_->heard());
            });
    connect(notifications_, &AlertNotifications::activated, this,
            &NimbrelApp::_on_notification_activated);
}

void NimbrelApp::_tick_clock() {
    // Returning before the timer is set again ends the chain of ticks once closing_ is set.
    if (closing_) return;
    const TimePoint now = env_.clock();
    const double elapsed_seconds =
        std::chrono::duration<double>(now.time_since_epoch()).count() - boot_time_;
    // A clock set back to before the start shows no time rather than a negative one.
    const auto elapsed = static_cast<std::int64_t>(std::max(0.0, elapsed_seconds));
    // Whole seconds split by division and remainder: 3725 gives 3725 / 3600 = 1, 125 / 60 = 2 and
    // 3725 % 60 = 5, shown as 01:02:05.
    tab_overview_->show_clock(
        qtext("UTC: " + fmt_ts(now)),
        qtext("Uptime: " + zero_padded(elapsed / 3600, 2) + ":" +
              zero_padded(elapsed % 3600 / 60, 2) + ":" + zero_padded(elapsed % 60, 2)));
    // A new hour moves the forecast's chart, outlook and warning on.
    if (forecast_hour_ && std::chrono::floor<std::chrono::hours>(now) != *forecast_hour_)
        _show_forecast();
    // Rounding down to the hour keeps 10:59:59 at 10:00, so the redraw comes with the first tick
    // at or after 11:00.
    if (air_hour_ && std::chrono::floor<std::chrono::hours>(now) != *air_hour_) _show_air();
    // A warning that ends drops out, from every view at once.
    if (next_warning_end_ && now >= *next_warning_end_) _show_warnings();
    QTimer::singleShot(CLOCK_TICK_MS, this, &NimbrelApp::_tick_clock);
}

void NimbrelApp::_update_overview_alerts(const AlertState&, const std::string& text) {
    tab_overview_->show_alerts(qtext(text));
    tab_overview_->show_shaking_alert(_shaking_alert_line());
}

// With the tag ALERT a line reads "[time] ALERT: message", and the newline added here closes it.
void NimbrelApp::_append_preview(const std::string& tag, const std::string& msg) {
    tab_overview_->append_preview(qtext("[" + fmt_ts(utc_now()) + "] " + tag + ": " + msg + "\n"));
}

}  // namespace nimbrel
