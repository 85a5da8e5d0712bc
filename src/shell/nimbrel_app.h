// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_environment.h"
#include "feed_scheduler.h"
#include "foundation/alerts/alert_rules.h"
#include "foundation/weather/forecast.h"
#include "foundation/json/json.h"
#include "foundation/program_version.h"
#include "foundation/records.h"
#include "foundation/files/save_queue.h"
#include "foundation/settings/settings.h"
#include "views/arranged_quakes.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace nimbrel {

class AboutBox;
class AlertNotifications;
class LogSink;
class LogsTab;
class MapTab;
class OverviewTab;
class QuakesTab;
class SettingsTab;
class Tray;
class WeatherTab;

inline constexpr const char* APP_TITLE = "Nimbrel";

// Milliseconds between ticks of the operations clock.
inline constexpr int CLOCK_TICK_MS = 250;
// Forecasts change hourly; asking more often only costs the service.
inline constexpr std::int64_t FORECAST_REFRESH_SEC = 30 * 60;

// The one main window. It connects the owners of the state (the settings, the feed scheduler,
// the alert notifications) to the six tabs, and carries the program's operations as its entry
// points, defined in one file per concern. Each tab builds its own widgets; the window tells
// them what to show.
class NimbrelApp : public QMainWindow {
    Q_OBJECT

  public:
    explicit NimbrelApp(AppEnvironment env = {});
    ~NimbrelApp() override;

    // --- state, read-only from outside ---
    const JsonObject& cfg() const { return cfg_; }
    const Settings& settings() const { return settings_; }
    double lat() const { return settings_.lat; }
    double lon() const { return settings_.lon; }
    const std::string& location_label() const { return settings_.location_label; }
    std::int64_t refresh_weather_sec() const { return settings_.refresh_weather_sec; }
    std::int64_t refresh_quakes_sec() const { return settings_.refresh_quakes_sec; }
    double mag_alert_threshold() const { return settings_.mag_alert_threshold; }
    double nearby_radius_km() const { return settings_.nearby_radius_km; }
    double nearby_min_mag() const { return settings_.nearby_min_mag; }
    bool desktop_notifications() const { return settings_.desktop_notifications; }
    const std::optional<WeatherSnapshot>& last_weather() const { return last_weather_; }
    // The whole latest result; the table and the map show the part the filter keeps.
    const std::vector<QuakeEvent>& last_quakes() const { return quakes_.all(); }
    const ArrangedQuakes& quakes() const { return quakes_; }
    // The last good forecast for the watched place, and why the newest fetch failed (empty when
    // it did not).
    const std::optional<Forecast>& last_forecast() const { return last_forecast_; }
    const std::string& forecast_failure() const { return forecast_failure_; }
    double last_weather_fetch() const { return feeds_->last_fetch(Feed::Weather); }
    double last_quakes_fetch() const { return feeds_->last_fetch(Feed::Quakes); }
    // Wall-clock seconds when the Overview tab was built; the uptime counts from here.
    double boot_time() const { return boot_time_; }
    const std::shared_ptr<ResultQueue>& q() const { return feeds_->queue(); }
    FeedScheduler& feeds() const { return *feeds_; }

    // --- header and tabs ---
    QLabel* status_line() const { return status_line_; }
    QPushButton* btn_fetch_all() const { return btn_fetch_all_; }
    QPushButton* btn_export_log() const { return btn_export_log_; }
    QPushButton* btn_clear_log() const { return btn_clear_log_; }
    QTabWidget* nb() const { return nb_; }
    OverviewTab* tab_overview() const { return tab_overview_; }
    WeatherTab* tab_weather() const { return tab_weather_; }
    QuakesTab* tab_quakes() const { return tab_quakes_; }
    MapTab* tab_map() const { return tab_map_; }
    LogsTab* tab_logs() const { return tab_logs_; }
    SettingsTab* tab_settings() const { return tab_settings_; }

    // --- activity log ---
    // Safe from any thread; never fails.
    void log(const std::string& message);
    // Says something in the status line that is no log line (a condition of this run, not an
    // event), until the next log line, and keeps it in the status line's tooltip.
    void show_lasting_notice(const std::string& notice);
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

    // --- overview: clock, alerts, preview ---
    // Each tab's builder makes its page, wires it and returns it.
    QWidget* _build_overview_tab();
    void _tick_clock();
    void _update_overview_alerts();
    void _append_preview(const std::string& tag, const std::string& msg);

    // Shows the window (hidden or minimised, as it was before) on top, with the focus.
    void _bring_forward();

    // --- keys and the About box ---
    // F5, Ctrl+F, Alt+1 to Alt+6 and Ctrl+Q, each named in the tooltip of what it does.
    void _build_shortcuts();
    // "About Nimbrel", one box at a time; its links go to the desktop's browser.
    void _show_about();

    // --- the tray ---
    Tray* tray() const { return tray_; }
    bool tray_present() const;
    void _build_tray();
    // The tray's tooltip, alert line and icon, from the state as it now is.
    void _update_tray();
    // A click on the tray icon: hides a window on view, else brings it forward.
    void _toggle_window();
    // Ends the program as closing the window does when nothing keeps it in the tray.
    void _quit();
    void _on_tray_presence(bool present);
    void _on_keep_in_tray_toggled(bool on);
    void _on_autostart_toggled(bool on);

    // --- desktop notifications ---
    // Tells the desktop of the alerts that are news since the last evaluation.
    void _notify_alerts(const AlertState& state);
    // The user chose "Show" on a notification: the window comes up with what it told of.
    void _on_notification_activated(AlertKind kind);
    void _on_notifications_toggled(bool on);

    // --- weather ---
    QWidget* _build_weather_tab();
    void _apply_weather(WeatherSnapshot snap);
    void _dump_weather_to_preview();
    void _copy_weather_json();

    // --- the weather ahead ---
    void _apply_forecast(ForecastResult result);
    // Shows the forecast as of now: the chart, the days, the outlook, the wind warning.
    void _show_forecast();
    void _on_wind_ahead_toggled(bool on);

    // --- earthquakes ---
    QWidget* _build_quakes_tab();
    void _apply_quakes(std::vector<QuakeEvent> events);
    // A result of the feed chosen, or of one not known (empty); others are dropped.
    void _on_quakes_arrived(const std::vector<QuakeEvent>& events, const std::string& feed);
    // The selected row's event, as an index into last_quakes().
    std::optional<int> _selected_quake_index() const;
    void _on_quake_select();
    void _copy_selected_quake_url();
    // The table and the map anew, after the result, the order, the filter or the place changed.
    void _show_quakes();
    void _on_quake_feed_chosen();
    void _on_quake_order_chosen();
    void _on_quake_filter_changed();
    void _open_selected_quake_page();
    // Hands the event's page to the browser, if it is on the agency's site.
    void _open_quake_page(const QuakeEvent& event);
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
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Shown and not minimised: what the tray's first entry and a click on its icon go by.
    bool on_view() const { return isVisible() && !isMinimized(); }
    void deliver_log_line(const std::string& line, const std::string& message);
    void show_status(const std::string& message);
    double clock_seconds() const;
    // Replaces the file at `path` (chosen in a save dialog) with the text in the system's line
    // ends; on failure shows the reason under `failure_title` and returns false.
    bool write_chosen_file(const QString& path, const std::string& text,
                           const QString& failure_title);
    // Tells the scheduler what a weather fetch asks for and how often each feed is fetched.
    void schedule_feeds();

    AppEnvironment env_;
    JsonObject cfg_;
    Settings settings_;
    std::optional<WeatherSnapshot> last_weather_;
    ArrangedQuakes quakes_;
    std::optional<Forecast> last_forecast_;
    std::string forecast_failure_;
    // The hour the forecast was last shown for: a new hour moves the chart on.
    std::optional<TimePoint> forecast_hour_;
    double boot_time_ = 0.0;
    SaveQueue saves_;
    std::shared_ptr<LogSink> log_sink_;
    FeedScheduler* feeds_ = nullptr;
    AlertNotifications* alerts_ = nullptr;
    Tray* tray_ = nullptr;
    // The alerts as the ALERTS line last joined them; empty: none holds.
    std::string alerts_text_;
    // Whether this run has told that closing the window left the program in the tray.
    bool told_still_running_ = false;
    std::uint64_t place_search_ = 0;
    QString place_search_name_;
    bool closing_ = false;
    QPointer<AboutBox> about_;

    QLabel* status_line_ = nullptr;
    QPushButton* btn_fetch_all_ = nullptr;
    QPushButton* btn_export_log_ = nullptr;
    QPushButton* btn_clear_log_ = nullptr;
    QTabWidget* nb_ = nullptr;
    OverviewTab* tab_overview_ = nullptr;
    WeatherTab* tab_weather_ = nullptr;
    QuakesTab* tab_quakes_ = nullptr;
    MapTab* tab_map_ = nullptr;
    LogsTab* tab_logs_ = nullptr;
    SettingsTab* tab_settings_ = nullptr;
};

}  // namespace nimbrel
