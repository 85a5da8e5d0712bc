// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app/app_core.h"

#include "foundation/platform/platform.h"
#include "foundation/program_version.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/alerts/channel_delivery.h"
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

// Builds the program's features in dependency order and joins them by Qt signals, so that a change
// in one reaches the others without the window. Settings changes move the watched place and the
// list of other places; answers from the scheduler go to the weather, the other places or the
// earthquakes; the alert monitor passes its verdicts to the notifications. Later owners take
// references to earlier ones, so the order of construction matters. After construction, start sets
// the schedule going and shut_down ends it before the settings are saved.
AppCore::AppCore(AppEnvironment env, QObject* parent) : QObject(parent), env_(std::move(env)) {
    settings_ = std::make_unique<SettingsModel>(env_.config_path(), saves_);
    const Settings& s = settings_->values();
    // Workers may outlive the core, so they log through the shared sink, never through it.
    log_sink_ = std::make_shared<LogSink>(env_.log_path());
    // The fetcher and the scheduler share this one queue: results put in by the first are taken
    // out by the second.
    auto queue = std::make_shared<ResultQueue>();
    auto fetcher = std::make_shared<const Fetcher>(
        queue, [sink = log_sink_](const std::string& message) { sink->log(message); }, env_.feeds);
    const auto clock = env_.clock;
    // The clock is captured by value, so the scheduler's time source does not depend on this
    // object. It counts seconds since the epoch, the same scale FeedPlan::clock_seconds uses.
    feeds_ = std::make_unique<FeedScheduler>(std::move(fetcher), std::move(queue), [clock] {
        return std::chrono::duration<double>(clock().time_since_epoch()).count();
    });

    weather_ = std::make_unique<PlaceWeather>(GeoPoint{s.lat, s.lon});
    // The place's own state first: what follows a new place (the warnings' job with its
    // coverage, the reports, the archive) finds it moved.
    connect(settings_.get(), &SettingsModel::location_changed, weather_.get(), [this] {
        weather_->move_to({settings_->values().lat, settings_->values().lon});
    });
    others_ = std::make_unique<OtherPlaces>();
    others_->follow(settings_->places());
    // Linked before the plan is built below. Qt calls slots in the order they were connected, so
    // the list here is already the new one when the plan asks for its places.
    connect(settings_.get(), &SettingsModel::places_changed, others_.get(),
            [this] { others_->follow(settings_->places()); });
    quakes_ = std::make_unique<QuakeWatch>(nullptr, env_.let_go_after);
    // A starting point from the settings; from then on the focus link below moves it whenever the
    // place that distances are measured from changes.
    quakes_->set_here({s.lat, s.lon});
    // The reports keep to the four owners passed here, so those must exist first; the plan on the
    // next line in turn reads its settings, weather, places and clock from the reports.
    reports_ = std::make_unique<PlaceReports>(*settings_, *weather_, *others_, *quakes_, clock);
    plan_ = std::make_unique<FeedPlan>(*feeds_, *reports_);
    focus_ = std::make_unique<PlaceFocus>(*settings_, *others_, *weather_);
    connect(focus_.get(), &PlaceFocus::measured_from_changed, quakes_.get(),
            [this] { quakes_->set_here(focus_->quake_place().point()); });
    place_search_ = std::make_unique<PlaceSearch>(*feeds_);
    // Connects to the raw pointers of the weather and the other places, so it has to come after
    // both are made.
    follow_feeds();
    follow_alerts();

    archive_ = std::make_unique<ArchiveKeeper>(
        env_.archive_path(), ArchiveKeeper::Options{env_.archive_retry, env_.clock});
    archive_watch_ = std::make_unique<ArchiveWatch>(*archive_, *feeds_, *settings_, *weather_,
                                                    *others_, *quakes_);
    clock_ = std::make_unique<OperationsClock>(clock);
    connect(clock_.get(), &OperationsClock::ticked, reports_.get(), &PlaceReports::tick);
}

// Called from the constructor once reports_ exists, since the monitor is built on it. The
// monitor's verdict goes to the notifications, which hand their notices to the two channels added
// here, the desktop and the delivery channels.
void AppCore::follow_alerts() {
    monitor_ = std::make_unique<AlertMonitor>(*reports_);
    notifications_ = std::make_unique<AlertNotifications>(saves_, env_.notified_path());
    // The first function gives the time, the second the quiet hours and the third turns a time
    // into a local minute of the day. The settings are read at each call, so an edited quiet
    // period needs no new gate. A time that cannot be read falls back to 22 * 60 = 1320 or 7 * 60
    // = 420, that is 22:00 to 07:00.
    notifications_->set_gate(
        env_.clock,
        [this] {
            const Settings& s = settings_->values();
            return QuietHours{s.quiet_hours, clock_minute(s.quiet_from).value_or(22 * 60),
                              clock_minute(s.quiet_until).value_or(7 * 60)};
        },
        [](TimePoint at) {
            return platform::local_minute_of_day(
                std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count());
        });
    desktop_ = std::make_unique<DesktopDelivery>(env_.make_notifier(nullptr), *settings_);
    // Signal to signal: a click on a desktop notice is passed on as the notifications' own, so
    // listeners need to follow only one object.
    connect(desktop_.get(), &DesktopDelivery::activated, notifications_.get(),
            &AlertNotifications::activated);
    notifications_->add_channel(desktop_.get());
    channels_ = std::make_unique<ChannelDelivery>(
        *settings_, env_.archive_path(), SecretFile(data_file(env_.data_dir, SECRETS_FILE_NAME)),
        env_.feeds.http, env_.clock);
    notifications_->add_channel(channels_.get());
    connect(monitor_.get(), &AlertMonitor::weighed, notifications_.get(),
            &AlertNotifications::update);
}

// Workers hold the sink through their own shared pointer and may still log after this object is
// gone, so it is detached here too, for a core destroyed without shut_down.
AppCore::~AppCore() {
    log_sink_->detach();
}

// Answers with this object as the receiver are logged or filtered first; the others go straight to
// the owner of the state.
void AppCore::follow_feeds() {
    const FeedScheduler* feeds = feeds_.get();
    connect(feeds, &FeedScheduler::fetch_failed, this,
            [this](const std::string& error) { log("ERROR " + error); });
    // The watched place's answers, the earthquakes', then the places' beside it.
    connect(feeds, &FeedScheduler::weather_arrived, this, &AppCore::_apply_weather);
    PlaceWeather* weather = weather_.get();
    connect(feeds, &FeedScheduler::forecast_arrived, weather, &PlaceWeather::take_forecast);
    connect(feeds, &FeedScheduler::warnings_arrived, weather, &PlaceWeather::take_warnings);
    connect(feeds, &FeedScheduler::air_arrived, weather, &PlaceWeather::take_air);
    connect(feeds, &FeedScheduler::quakes_arrived, this, &AppCore::_on_quakes_arrived);
    OtherPlaces* others = others_.get();
    connect(feeds, &FeedScheduler::places_weather_arrived, others, &OtherPlaces::take_readings);
    connect(feeds, &FeedScheduler::other_place_answered, others, &OtherPlaces::take);
}

void AppCore::log(const std::string& message) {
    log_sink_->log(message);
}

// The jobs are set before anything can fetch, and the timers run before the first fetch is asked
// for, so that its results are pumped out of the queue.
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
    // The settings are handed to the save queue before finish is called, so that this last write
    // is among those completed.
    settings_->_persist_config();
    saves_.finish();
    log("SHUTDOWN requested");
    // Workers still running log to the file only from here on.
    log_sink_->detach();
}

void AppCore::_apply_weather(WeatherSnapshot snap) {
    // The log line reads the snapshot before the move below gives it away.
    log("OK weather tempC=" + plain_text(snap.temperature_c) +
        " windKmh=" + plain_text(snap.windspeed_kmh) + " code=" + plain_text(snap.weathercode));
    weather_->set_reading(std::move(snap));
}

// An empty feed name is accepted as it comes. With a name, the answer counts only if it matches
// the feed in the settings now, so switching feeds during a fetch cannot put the old feed's events
// in the table.
void AppCore::_on_quakes_arrived(const std::shared_ptr<const std::vector<QuakeEvent>>& events,
                                 const std::string& feed, const std::vector<PlaceSurvey>& surveys) {
    // The answer of a feed chosen before the one now: the newer choice's answer is on its way.
    if (!feed.empty() && feed != quake_feed_name(settings_->values().quake_feed)) return;
    _apply_quakes(events, surveys);
}

void AppCore::_apply_quakes(std::shared_ptr<const std::vector<QuakeEvent>> events,
                            const std::vector<PlaceSurvey>& surveys) {
    // The count is read before the pointer is moved on, and events must not be null here.
    log("OK quakes count=" + std::to_string(events->size()));
    quakes_->set_result(std::move(events), surveys);
}

}  // namespace nimbrel
