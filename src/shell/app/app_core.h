// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "foundation/files/save_queue.h"
#include "foundation/records.h"
#include "shell/app/app_environment.h"

namespace nimbrel {

class AlertMonitor;
class AlertNotifications;
class ArchiveKeeper;
class ArchiveWatch;
class DesktopDelivery;
class FeedPlan;
class FeedScheduler;
class LogSink;
class OperationsClock;
class OtherPlaces;
class PlaceFocus;
class PlaceReports;
class PlaceSearch;
class PlaceWeather;
class QuakeWatch;
class SettingsModel;
struct PlaceSurvey;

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

    const AppEnvironment env_;
    SaveQueue saves_;
    std::shared_ptr<LogSink> log_sink_;
    SettingsModel* settings_ = nullptr;
    FeedScheduler* feeds_ = nullptr;
    FeedPlan* plan_ = nullptr;
    PlaceWeather* weather_ = nullptr;
    OtherPlaces* others_ = nullptr;
    PlaceFocus* focus_ = nullptr;
    QuakeWatch* quakes_ = nullptr;
    PlaceReports* reports_ = nullptr;
    PlaceSearch* place_search_ = nullptr;
    AlertMonitor* monitor_ = nullptr;
    AlertNotifications* notifications_ = nullptr;
    DesktopDelivery* desktop_ = nullptr;
    ArchiveKeeper* archive_ = nullptr;
    ArchiveWatch* archive_watch_ = nullptr;
    OperationsClock* clock_ = nullptr;
};

}  // namespace nimbrel
