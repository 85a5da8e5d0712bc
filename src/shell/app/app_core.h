// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/save_queue.h"
#include "foundation/records.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/alerts/channel_delivery.h"
#include "shell/app/app_environment.h"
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

// Every feature's owner, and nothing of the window's: the settings, the schedule of the feeds,
// the weather of the watched place and of the places beside it, which place each tab speaks of,
// their reports, the earthquakes, the place search, the alerts and their notifications, the
// archive and the operations clock. Each owner holds its feature's state and says what changed
// through signals; they follow each other here, and the window's tabs follow them through the
// links it makes. Built alone, it runs headless: what tests and benchmarks drive.
class AppCore : public QObject {
    Q_OBJECT

  public:
    explicit AppCore(AppEnvironment env, QObject* parent = nullptr);
    ~AppCore() override;

    const AppEnvironment& env() const { return env_; }
    // The files written off the UI thread (configuration, what was notified).
    SaveQueue& saves() { return saves_; }
    const std::shared_ptr<LogSink>& log_sink() const { return log_sink_; }
    // Safe from any thread; never fails.
    void log(const std::string& message);

    SettingsModel& settings() const { return *settings_; }
    FeedScheduler& feeds() const { return *feeds_; }
    FeedPlan& plan() const { return *plan_; }
    PlaceWeather& weather() const { return *weather_; }
    OtherPlaces& others() const { return *others_; }
    PlaceFocus& focus() const { return *focus_; }
    PlaceReports& reports() const { return *reports_; }
    QuakeWatch& quakes() const { return *quakes_; }
    PlaceSearch& place_search() const { return *place_search_; }
    AlertMonitor& alerts() const { return *monitor_; }
    AlertNotifications& notifications() const { return *notifications_; }
    DesktopDelivery& desktop() const { return *desktop_; }
    ChannelDelivery& channels() const { return *channels_; }
    ArchiveKeeper& archive() const { return *archive_; }
    ArchiveWatch& archive_watch() const { return *archive_watch_; }
    OperationsClock& clock() const { return *clock_; }

    // The start, once the window listens: the schedule, what the archive last knew, the timers,
    // the BOOT and CONFIG lines and the first fetch of every feed.
    void start();
    // The close: nothing of the schedule runs on from here, the settings are written and every
    // save is done, and "SHUTDOWN requested" is logged; workers still running log to the file
    // only.
    void shut_down();

    // A weather result: logged and taken by the watched place.
    void _apply_weather(WeatherSnapshot snap);
    // A result of the feed chosen, or of one not known (empty); others are dropped.
    void _on_quakes_arrived(const std::shared_ptr<const std::vector<QuakeEvent>>& events,
                            const std::string& feed, const std::vector<PlaceSurvey>& surveys);
    void _apply_quakes(std::shared_ptr<const std::vector<QuakeEvent>> events,
                       const std::vector<PlaceSurvey>& surveys);

  private:
    void follow_feeds();
    void follow_alerts();

    const AppEnvironment env_;
    SaveQueue saves_;
    std::shared_ptr<LogSink> log_sink_;
    std::unique_ptr<SettingsModel> settings_;
    std::unique_ptr<FeedScheduler> feeds_;
    std::unique_ptr<FeedPlan> plan_;
    std::unique_ptr<PlaceWeather> weather_;
    std::unique_ptr<OtherPlaces> others_;
    std::unique_ptr<PlaceFocus> focus_;
    std::unique_ptr<QuakeWatch> quakes_;
    std::unique_ptr<PlaceReports> reports_;
    std::unique_ptr<PlaceSearch> place_search_;
    std::unique_ptr<AlertMonitor> monitor_;
    // Declared before the notifications, which hand it every notice: it is destroyed after them.
    std::unique_ptr<DesktopDelivery> desktop_;
    std::unique_ptr<ChannelDelivery> channels_;
    std::unique_ptr<AlertNotifications> notifications_;
    std::unique_ptr<ArchiveKeeper> archive_;
    std::unique_ptr<ArchiveWatch> archive_watch_;
    std::unique_ptr<OperationsClock> clock_;
};

}  // namespace nimbrel
