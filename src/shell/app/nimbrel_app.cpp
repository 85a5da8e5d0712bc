// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/nimbrel_app.h"

#include <QCloseEvent>
#include <QTimer>

#include "foundation/files/file_io.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/archive/archive_keeper.h"
#include "shell/desktop/notifier.h"
#include "shell/desktop/tray.h"
#include "shell/places/other_places.h"
#include "shell/places/place_search.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/log_pager.h"
#include "views/logs_tab.h"
#include "widgets/log_sink.h"
#include "widgets/qt_text.h"
#include "widgets/theme.h"

namespace nimbrel {

NimbrelApp::NimbrelApp(AppEnvironment env) : env_(std::move(env)) {
    setWindowTitle(QString("%1  |  v%2").arg(APP_TITLE, APP_VERSION));
    resize(1220, 760);
    setMinimumSize(1040, 680);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(C_BG));
    setPalette(background);
    boot_time_ = clock_seconds();

    // The owners of the state first; the tabs are built from what they hold.
    settings_ = new SettingsModel(env_.config_path(), saves_, this);
    // Workers may outlive the window, so they log through the shared sink, never through it.
    log_sink_ = std::make_shared<LogSink>(env_.log_path());
    auto queue = std::make_shared<ResultQueue>();
    auto fetcher = std::make_shared<const Fetcher>(
        queue, [sink = log_sink_](const std::string& message) { sink->log(message); }, env_.feeds);
    feeds_ = new FeedScheduler(
        std::move(fetcher), std::move(queue), [this] { return clock_seconds(); }, this);
    const Settings& s = settings_->values();
    weather_ = new PlaceWeather({s.lat, s.lon}, this);
    others_ = new OtherPlaces(this);
    quakes_ = new QuakeWatch(this, env_.let_go_after);
    quakes_->set_here({s.lat, s.lon});
    place_search_ = new PlaceSearch(*feeds_, this);
    monitor_ = new AlertMonitor(*quakes_, *weather_, *settings_, this);
    notifications_ =
        new AlertNotifications(env_.make_notifier(this), saves_, env_.notified_path(), this);
    archive_ = new ArchiveKeeper(env_.archive_path(), {env_.archive_retry, env_.clock}, this);

    _apply_style();
    _build_layout();
    _build_tray();
    _build_shortcuts();
    log_sink_->attach(this, [this](const std::string& line, const std::string& message) {
        deliver_log_line(line, message);
    });
    connect_owners();
    schedule_feeds();
    // Asked before the first fetch, so that the start shows what was known while it waits.
    _read_last_known();

    QTimer::singleShot(QUEUE_PUMP_MS, this, &NimbrelApp::_process_queue);
    QTimer::singleShot(REFRESH_CHECK_FIRST_MS, this, &NimbrelApp::_refresh_loop);
    QTimer::singleShot(CLOCK_TICK_MS, this, &NimbrelApp::_tick_clock);

    log(std::string("BOOT ") + APP_TITLE + " v" + APP_VERSION);
    log("CONFIG lat=" + plain_text(s.lat) + " lon=" + plain_text(s.lon) + " label='" +
        s.location_label + "'");
    _trigger_fetch_all();
}

NimbrelApp::~NimbrelApp() {
    // Hidden while the window is still whole: hiding moves the focus away, and a field that loses
    // it tells its tab, whose signals reach this window's handlers.
    hide();
    log_sink_->detach();
}

void NimbrelApp::connect_owners() {
    connect(feeds_, &FeedScheduler::fetch_failed, this,
            [this](const std::string& error) { log("ERROR " + error); });
    connect_weather();
    connect_warnings();
    connect_quakes();
    connect_alerts();
    connect_settings();
    connect_tray();
    connect_places();
    connect_archive();
}

void NimbrelApp::log(const std::string& message) {
    log_sink_->log(message);
}

void NimbrelApp::schedule_feeds() {
    const Settings& s = settings_->values();
    feeds_->set_job(Feed::Weather, [lat = s.lat, lon = s.lon, label = s.location_label](
                                       const Fetcher& f) { f.fetch_weather(lat, lon, label); });
    std::vector<GeoPoint> others;
    for (const SavedPlace& p : settings_->places()) others.push_back(p.point());
    feeds_->set_job(Feed::Quakes, [feed = s.quake_feed, here = GeoPoint{s.lat, s.lon},
                                   others = std::move(others)](const Fetcher& f) {
        f.fetch_quakes(feed, here, others);
    });
    feeds_->set_job(Feed::Forecast,
                    [lat = s.lat, lon = s.lon](const Fetcher& f) { f.fetch_forecast(lat, lon); });
    feeds_->set_interval(Feed::Weather, s.refresh_weather_sec);
    feeds_->set_interval(Feed::Quakes, s.refresh_quakes_sec);
    feeds_->set_interval(Feed::Forecast, FORECAST_REFRESH_SEC);
    feeds_->set_job(Feed::Warnings,
                    [lat = s.lat, lon = s.lon, coverage = weather_->coverage_cache()](
                        const Fetcher& f) { f.fetch_warnings(lat, lon, *coverage); });
    feeds_->set_job(Feed::Air,
                    [lat = s.lat, lon = s.lon](const Fetcher& f) { f.fetch_air(lat, lon); });
    feeds_->set_interval(Feed::Warnings, WARNINGS_REFRESH_SEC);
    feeds_->set_interval(Feed::Air, AIR_REFRESH_SEC);
    // The places beside the watched one: their current weather in one request, on the
    // weather's schedule; none listed, nothing asked.
    if (settings_->places().empty())
        feeds_->set_job(Feed::PlacesWeather, nullptr);
    else
        feeds_->set_job(Feed::PlacesWeather, [places = settings_->places()](const Fetcher& f) {
            f.fetch_places_weather(places);
        });
    feeds_->set_interval(Feed::PlacesWeather, s.refresh_weather_sec);
}

void NimbrelApp::_process_queue() {
    if (closing_) return;
    feeds_->pump();
    QTimer::singleShot(QUEUE_PUMP_MS, this, &NimbrelApp::_process_queue);
}

void NimbrelApp::_refresh_loop() {
    if (closing_) return;
    feeds_->check_due();
    QTimer::singleShot(REFRESH_CHECK_MS, this, &NimbrelApp::_refresh_loop);
}

double NimbrelApp::clock_seconds() const {
    return std::chrono::duration<double>(env_.clock().time_since_epoch()).count();
}

void NimbrelApp::_persist_config() {
    settings_->persist();
}

void NimbrelApp::_on_close() {
    if (closing_) return;
    closing_ = true;
    // Nothing of the schedule runs on the UI thread after the close hook; results still
    // arriving are dropped.
    feeds_->stop();
    // An export asked for is written before the end, whatever it still waits for.
    tab_logs_->pager()->complete_waiting();
    _persist_config();
    saves_.finish();
    log("SHUTDOWN requested");
    // Workers still running log to the file only from here on.
    log_sink_->detach();
    deleteLater();
}

void NimbrelApp::closeEvent(QCloseEvent* event) {
    // Kept in the tray: the window goes out of the way and the watch goes on.
    if (!closing_ && settings_->values().keep_in_tray && tray_->present()) {
        event->ignore();
        hide();
        if (!told_still_running_) {
            told_still_running_ = true;
            notifications_->tell("Nimbrel is still running",
                                 "It keeps watch in the tray. To end it, choose Quit in the tray "
                                 "icon's menu or press Ctrl+Q in the window.");
        }
        return;
    }
    _on_close();
    event->accept();
}

bool NimbrelApp::write_chosen_file(const QString& path, const std::string& text,
                                   const QString& failure_title) {
    // The earlier file at the path stays whole until the new one is: a failure halfway through
    // loses nothing.
    const std::string failure = replace_file(path.toStdString(), to_platform_line_ends(text));
    if (failure.empty()) return true;
    env_.dialogs->error(this, failure_title, qtext(failure));
    return false;
}

void NimbrelApp::_bring_forward() {
    // Out of the minimised state into whatever it was before (maximised, full screen, normal).
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void NimbrelApp::_trigger_fetch_weather() {
    feeds_->fetch(Feed::Weather);
    // The forecast, the warnings and the air come along; their intervals count from here.
    for (Feed along : {Feed::Forecast, Feed::Warnings, Feed::Air, Feed::PlacesWeather}) {
        feeds_->set_last_fetch(along, clock_seconds());
        feeds_->fetch(along);
    }
    // The places beside the watched one: theirs too, one after another.
    rota_.make_all_due();
}

void NimbrelApp::_trigger_fetch_quakes() {
    feeds_->fetch(Feed::Quakes);
}

void NimbrelApp::_trigger_fetch_all() {
    _trigger_fetch_weather();
    _trigger_fetch_quakes();
}

void NimbrelApp::_apply_style() {
    apply_theme(this, BASE_STYLE);
}

}  // namespace nimbrel
