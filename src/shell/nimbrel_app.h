// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_environment.h"
#include "feeds/fetcher.h"
#include "feeds/result_queue.h"
#include "foundation/alert_rules.h"
#include "foundation/json.h"
#include "foundation/records.h"
#include "foundation/save_queue.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace nimbrel {

class LogSink;
class LogsTab;
class MapTab;
class Notifier;
class OverviewTab;
class QuakesTab;
class SettingsTab;
class WeatherTab;

inline constexpr const char* APP_TITLE = "Nimbrel";
inline constexpr const char* APP_VERSION = "1.0.0";

// Milliseconds between runs of the window's self-re-arming timers.
inline constexpr int QUEUE_PUMP_MS = 150;
inline constexpr int REFRESH_CHECK_FIRST_MS = 300;
inline constexpr int REFRESH_CHECK_MS = 750;
inline constexpr int CLOCK_TICK_MS = 250;
// Floors on the refresh intervals, whatever is configured.
inline constexpr double MIN_WEATHER_INTERVAL_SEC = 5;
inline constexpr double MIN_QUAKES_INTERVAL_SEC = 10;

// The one main window: owns all state, the result queue, the fetcher and the six tabs, and
// carries the program's operations. Each tab builds its own widgets; the window tells them what
// to show. Its operations are defined in one file per concern.
class NimbrelApp : public QMainWindow {
    Q_OBJECT

  public:
    explicit NimbrelApp(AppEnvironment env = {});
    ~NimbrelApp() override;

    // --- state ---
    JsonObject cfg;
    double lat = 0;
    double lon = 0;
    std::string location_label;
    std::int64_t refresh_weather_sec = 0;
    std::int64_t refresh_quakes_sec = 0;
    double mag_alert_threshold = 0;
    // Beyond the first six settings: the nearby alert (radius 0: off) and desktop notifications.
    double nearby_radius_km = 0;
    double nearby_min_mag = 0;
    bool desktop_notifications = true;
    std::optional<WeatherSnapshot> last_weather;
    std::vector<QuakeEvent> last_quakes;
    double last_weather_fetch = 0.0;
    double last_quakes_fetch = 0.0;
    // Wall-clock seconds when the Overview tab was built; the uptime counts from here.
    double boot_time = 0.0;
    std::shared_ptr<ResultQueue> q;
    std::shared_ptr<const Fetcher> fetcher;

    // --- header and tabs ---
    QLabel* status_line = nullptr;
    QPushButton* btn_fetch_all = nullptr;
    QPushButton* btn_export_log = nullptr;
    QPushButton* btn_clear_log = nullptr;
    QTabWidget* nb = nullptr;
    OverviewTab* tab_overview = nullptr;
    WeatherTab* tab_weather = nullptr;
    QuakesTab* tab_quakes = nullptr;
    MapTab* tab_map = nullptr;
    LogsTab* tab_logs = nullptr;
    SettingsTab* tab_settings = nullptr;

    // --- activity log ---
    // Safe from any thread; never fails.
    void log(const std::string& message);
    QWidget* _build_logs_tab();
    void _clear_log();
    void _export_log();
    void _write_log_export(const QString& path);

    // --- scheduler ---
    void _refresh_loop();
    void _process_queue();
    void _persist_config();
    // Writes the configuration off the UI thread, in order; _finish_saves waits for every save
    // asked for so far.
    void _save_config();
    void _finish_saves();
    void _on_close();

    // --- fetch triggers ---
    void _trigger_fetch_weather();
    void _trigger_fetch_quakes();
    void _trigger_fetch_all();

    // --- theme and layout ---
    void _apply_style();
    void _build_layout();
    // The title, status line and the three buttons; the notebook with its six tabs.
    QFrame* _build_header(QWidget* parent);
    QTabWidget* _build_notebook(QWidget* parent);
    std::pair<QFrame*, QFrame*> _card(QWidget* parent, const QString& title);

    // --- overview: clock, alerts, preview ---
    // Each tab's builder makes its page, wires it and returns it.
    QWidget* _build_overview_tab();
    void _tick_clock();
    void _update_overview_alerts();
    void _append_preview(const std::string& tag, const std::string& msg);

    // Shows the window (hidden or minimised, as it was before) on top, with the focus.
    void _bring_forward();

    // --- desktop notifications ---
    // Tells the desktop of the alerts that are news since the last evaluation.
    void _notify_alerts(const AlertState& state);
    // The user chose "Show" on a notification: the window comes up with what it told of.
    void _on_notification_activated(AlertKind kind);
    void _on_notifications_toggled(bool on);
    // Keeps what was told in the data folder when it changed, so that a restart tells only news.
    void _remember_told();

    // --- weather ---
    QWidget* _build_weather_tab();
    void _apply_weather(WeatherSnapshot snap);
    void _dump_weather_to_preview();
    void _copy_weather_json();

    // --- earthquakes ---
    QWidget* _build_quakes_tab();
    void _apply_quakes(std::vector<QuakeEvent> events);
    std::optional<int> _selected_quake_index() const;
    void _on_quake_select();
    void _copy_selected_quake_url();
    void _on_mag_threshold_change();

    // --- map ---
    QWidget* _build_map_tab();
    // Tells the map the watched place and the alert threshold.
    void _show_map_context();

    // --- settings and files ---
    QWidget* _build_settings_tab();
    void _apply_location();
    void _apply_settings();
    void _open_config();
    void _open_data_folder();
    void _save_snapshot();

    // --- a place found by name ---
    // Asks the geocoding service for the location label's text on a worker.
    void _find_place();
    // Offers the matches of the newest search; fills the location fields with the one chosen.
    void _on_places_found(PlaceSearchResult result);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void deliver_log_line(const std::string& line, const std::string& message);
    double clock_seconds() const;

    AppEnvironment env_;
    SaveQueue saves_;
    std::shared_ptr<LogSink> log_sink_;
    Notifier* notifier_ = nullptr;
    AlertTracker alert_tracker_;
    JsonObject told_saved_;
    // Whether a quake result has arrived in this run: until one has, the quake alerts told
    // before the start stand.
    bool quakes_heard_ = false;
    std::uint64_t place_search_ = 0;
    QString place_search_name_;
    // The event each quake notification told of (quake, wind, nearby), for its "Show".
    std::array<std::optional<QuakeEvent>, ALERT_KIND_COUNT> notified_events_;
    bool closing_ = false;
};

}  // namespace nimbrel
