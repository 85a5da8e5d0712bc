// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/nimbrel_app.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "shell/alerts/alert_monitor.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/alerts/alerts_link.h"
#include "shell/alerts/channel_delivery.h"
#include "shell/app/app_core.h"
#include "shell/app/feed_plan.h"
#include "shell/app/operations_clock.h"
#include "shell/archive/archive_link.h"
#include "shell/desktop/about_opener.h"
#include "shell/desktop/tray.h"
#include "shell/desktop/tray_link.h"
#include "shell/logs/logs_link.h"
#include "shell/places/places_link.h"
#include "shell/quakes/quakes_link.h"
#include "shell/settings/settings_link.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/weather_link.h"
#include "views/overview_tab.h"
#include "views/settings_tab.h"
#include "widgets/qt_text.h"
#include "widgets/theme.h"

namespace nimbrel {

NimbrelApp::NimbrelApp(AppEnvironment env) {
    setWindowTitle(QString("%1  |  v%2").arg(APP_TITLE, APP_VERSION));
    fit_to_screen();
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(C_BG));
    setPalette(background);

    // The owners of the state first; the tabs are built from what they hold.
    const int tray_check_ms = env.tray_check_ms;
    core_ = new AppCore(std::move(env), this);
    _apply_style();
    _build_layout();
    tray_ = new Tray(tray_check_ms, this);
    _build_shortcuts();
    connect_features();
    core_->start();
}

void NimbrelApp::fit_to_screen() {
    constexpr QSize WANTED(1220, 760);
    constexpr QSize SMALLEST(1040, 680);
    // A screen with less room (a laptop at 200 %) gets a window within it, and one it can shrink
    // to; the frame the window manager adds is left room for.
    const QScreen* where = screen();
    const QSize room = where != nullptr
                           ? where->availableGeometry().size() - QSize(FRAME_ROOM, 2 * FRAME_ROOM)
                           : WANTED;
    setMinimumSize(SMALLEST.boundedTo(room));
    resize(WANTED.boundedTo(room));
}

NimbrelApp::~NimbrelApp() {
    // Hidden while the window is still whole: hiding moves the focus away, and a field that loses
    // it tells its tab, whose signals reach the links.
    hide();
}

void NimbrelApp::connect_features() {
    logs_ = new LogsLink(*core_, tabs_, header_.status_line);
    new WeatherLink(*core_, tabs_);
    connect(new QuakesLink(*core_, tabs_), &QuakesLink::told, logs_,
            &LogsLink::show_lasting_notice);
    // A channel's server refusing a message for good is said on the status line, not logged.
    connect(&core_->channels(), &ChannelDelivery::refused, this,
            [this](const QString& channel, const QString& why) {
                show_lasting_notice("The " + channel.toStdString() +
                                    " channel refused a message: " + why.toStdString());
            });
    new PlacesLink(*core_, tabs_);
    // The window comes up first when the user chooses "Show" on a notification.
    connect(&core_->notifications(), &AlertNotifications::activated, this,
            &NimbrelApp::_bring_forward);
    new AlertsLink(*core_, tabs_);
    new ArchiveLink(*core_, tabs_);
    new SettingsLink(*core_, tabs_);
    new TrayLink(*core_, *tray_);
    about_ = new AboutOpener(core_->env(), this, [this] {
        AlertServerCredit credit{qtext(core_->settings().values().alert_server), {}, {}};
        if (const auto status = core_->env().feeds.alert_server->status()) {
            credit.operator_name = qtext(status->operator_name);
            credit.privacy_notice = qtext(status->privacy_notice);
        }
        return credit;
    });

    FeedPlan& plan = core_->plan();
    connect(header_.clear_log, &QPushButton::clicked, logs_, &LogsLink::_clear_log);
    connect(header_.export_log, &QPushButton::clicked, logs_, &LogsLink::_export_log);
    connect(header_.fetch_all, &QPushButton::clicked, &plan, &FeedPlan::_trigger_fetch_all);
    connect(&core_->clock(), &OperationsClock::ticked, tabs_.overview, &OverviewTab::show_clock);
    connect(tabs_.settings, &SettingsTab::about_requested, about_, &AboutOpener::_show_about);
    connect(tray_, &Tray::toggle_requested, this, &NimbrelApp::_toggle_window);
    connect(tray_, &Tray::show_requested, this, &NimbrelApp::_bring_forward);
    connect(tray_, &Tray::hide_requested, this, &QWidget::hide);
    connect(tray_, &Tray::refresh_requested, &plan, &FeedPlan::_trigger_fetch_all);
    connect(tray_, &Tray::about_requested, about_, &AboutOpener::_show_about);
    connect(tray_, &Tray::quit_requested, this, &NimbrelApp::_quit);
    connect(tray_, &Tray::presence_changed, this, &NimbrelApp::_on_tray_presence);
    tray_->show_window_state(on_view());
    tabs_.settings->set_tray_offered(tray_->present());
    // What holds at every place, shown before the first answer weighs it anew.
    core_->alerts().weigh(false);
}

void NimbrelApp::log(const std::string& message) {
    core_->log(message);
}

void NimbrelApp::show_lasting_notice(const std::string& notice) {
    logs_->show_lasting_notice(notice);
}

void NimbrelApp::_on_close() {
    if (closing_) return;
    closing_ = true;
    core_->plan().stop();
    // An export asked for is written before the end, whatever it still waits for.
    logs_->finish_export();
    core_->shut_down();
    deleteLater();
}

void NimbrelApp::closeEvent(QCloseEvent* event) {
    // Kept in the tray: the window goes out of the way and the watch goes on.
    if (!closing_ && core_->settings().values().keep_in_tray && tray_->present()) {
        event->ignore();
        hide();
        if (!told_still_running_) {
            told_still_running_ = true;
            core_->notifications().tell("Nimbrel is still running",
                                        "It keeps watch in the tray. To end it, choose Quit in "
                                        "the tray icon's menu or press Ctrl+Q in the window.");
        }
        return;
    }
    _on_close();
    event->accept();
}

void NimbrelApp::_bring_forward() {
    // Out of the minimised state into whatever it was before (maximised, full screen, normal).
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void NimbrelApp::_quit() {
    if (closing_) return;
    _on_close();
    hide();
}

void NimbrelApp::_toggle_window() {
    if (on_view())
        hide();
    else
        _bring_forward();
}

void NimbrelApp::_on_tray_presence(bool present) {
    tabs_.settings->set_tray_offered(present);
    // Without a tray, a hidden window could not be reached again.
    if (!present && !closing_ && !isVisible()) _bring_forward();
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

void NimbrelApp::_apply_style() {
    apply_theme(this, BASE_STYLE);
}

}  // namespace nimbrel
