// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/app_core.h"

#include "foundation/program_version.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/app/feed_plan.h"
#include "shell/app/feed_scheduler.h"
#include "shell/app/operations_clock.h"
#include "shell/archive/archive_keeper.h"
#include "shell/archive/archive_watch.h"
#include "shell/desktop/desktop_delivery.h"
#include "shell/places/other_places.h"
#include "shell/places/place_focus.h"
#include "shell/places/place_reports.h"
#include "shell/places/place_search.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "widgets/log_sink.h"

namespace nimbrel {

AppCore::AppCore(AppEnvironment env, QObject* parent) : QObject(parent), env_(std::move(env)) {
    settings_ = new SettingsModel(env_.config_path(), saves_, this);
    const Settings& s = settings_->values();
    // Workers may outlive the core, so they log through the shared sink, never through it.
    log_sink_ = std::make_shared<LogSink>(env_.log_path());
    auto queue = std::make_shared<ResultQueue>();
    auto fetcher = std::make_shared<const Fetcher>(
        queue, [sink = log_sink_](const std::string& message) { sink->log(message); }, env_.feeds);
    const auto clock = env_.clock;
    feeds_ = new FeedScheduler(
        std::move(fetcher), std::move(queue),
        [clock] { return std::chrono::duration<double>(clock().time_since_epoch()).count(); },
        this);

    weather_ = new PlaceWeather({s.lat, s.lon}, this);
    // The place's own state first: what follows a new place (the warnings' job with its
    // coverage, the reports, the archive) finds it moved.
    connect(settings_, &SettingsModel::location_changed, weather_, [this] {
        weather_->move_to({settings_->values().lat, settings_->values().lon});
    });
    others_ = new OtherPlaces(this);
    others_->follow(settings_->places());
    connect(settings_, &SettingsModel::places_changed, others_,
            [this] { others_->follow(settings_->places()); });
    plan_ = new FeedPlan(*feeds_, *settings_, *weather_, *others_, clock, this);
    quakes_ = new QuakeWatch(this, env_.let_go_after);
    quakes_->set_here({s.lat, s.lon});
    focus_ = new PlaceFocus(*settings_, *others_, *weather_, this);
    connect(focus_, &PlaceFocus::measured_from_changed, quakes_,
            [this] { quakes_->set_here(focus_->quake_place().point()); });
    reports_ = new PlaceReports(*settings_, *weather_, *others_, *quakes_, clock, this);
    place_search_ = new PlaceSearch(*feeds_, this);
    follow_feeds();

    monitor_ = new AlertMonitor(*reports_, *quakes_, *settings_, *weather_, *others_, this);
    notifications_ = new AlertNotifications(saves_, env_.notified_path(), this);
    // Made after the notifications, and so let go after them.
    desktop_ = new DesktopDelivery(env_.make_notifier(nullptr), *settings_, this);
    connect(desktop_, &DesktopDelivery::activated, notifications_, &AlertNotifications::activated);
    notifications_->add_channel(desktop_);
    connect(monitor_, &AlertMonitor::weighed, notifications_, &AlertNotifications::update);

    archive_ = new ArchiveKeeper(env_.archive_path(), {env_.archive_retry, env_.clock}, this);
    archive_watch_ =
        new ArchiveWatch(*archive_, *feeds_, *settings_, *weather_, *others_, *quakes_, this);
    clock_ = new OperationsClock(clock, this);
    connect(clock_, &OperationsClock::ticked, reports_, &PlaceReports::tick);
}

AppCore::~AppCore() {
    log_sink_->detach();
}

void AppCore::follow_feeds() {
    connect(feeds_, &FeedScheduler::fetch_failed, this,
            [this](const std::string& error) { log("ERROR " + error); });
    connect(feeds_, &FeedScheduler::weather_arrived, this, &AppCore::_apply_weather);
    connect(feeds_, &FeedScheduler::forecast_arrived, weather_, &PlaceWeather::take_forecast);
    connect(feeds_, &FeedScheduler::warnings_arrived, weather_, &PlaceWeather::take_warnings);
    connect(feeds_, &FeedScheduler::air_arrived, weather_, &PlaceWeather::take_air);
    connect(feeds_, &FeedScheduler::quakes_arrived, this, &AppCore::_on_quakes_arrived);
    connect(feeds_, &FeedScheduler::places_weather_arrived, others_, &OtherPlaces::take_readings);
    connect(feeds_, &FeedScheduler::other_place_answered, others_, &OtherPlaces::take);
}

void AppCore::log(const std::string& message) {
    log_sink_->log(message);
}

void AppCore::start() {
    plan_->schedule_feeds();
    // Asked before the first fetch, so that the start shows what was known while it waits.
    archive_watch_->_read_last_known();
    plan_->start();
    clock_->start();
    const Settings& s = settings_->values();
    log(std::string("BOOT ") + APP_TITLE + " v" + APP_VERSION);
    log("CONFIG lat=" + plain_text(s.lat) + " lon=" + plain_text(s.lon) + " label='" +
        s.location_label + "'");
    plan_->_trigger_fetch_all();
}

void AppCore::shut_down() {
    // Nothing of the schedule runs on the UI thread after the close hook; results still
    // arriving are dropped.
    plan_->stop();
    clock_->stop();
    settings_->_persist_config();
    saves_.finish();
    log("SHUTDOWN requested");
    // Workers still running log to the file only from here on.
    log_sink_->detach();
}

void AppCore::_apply_weather(WeatherSnapshot snap) {
    log("OK weather tempC=" + plain_text(snap.temperature_c) +
        " windKmh=" + plain_text(snap.windspeed_kmh) + " code=" + plain_text(snap.weathercode));
    weather_->set_reading(std::move(snap));
}

void AppCore::_on_quakes_arrived(const std::shared_ptr<const std::vector<QuakeEvent>>& events,
                                 const std::string& feed, const std::vector<PlaceSurvey>& surveys) {
    // The answer of a feed chosen before the one now: the newer choice's answer is on its way.
    if (!feed.empty() && feed != quake_feed_name(settings_->values().quake_feed)) return;
    _apply_quakes(events, surveys);
}

void AppCore::_apply_quakes(std::shared_ptr<const std::vector<QuakeEvent>> events,
                            const std::vector<PlaceSurvey>& surveys) {
    log("OK quakes count=" + std::to_string(events->size()));
    quakes_->set_result(std::move(events), surveys);
}

}  // namespace nimbrel
