// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "foundation/files/save_queue.h"
#include "foundation/places/place_alerts.h"
#include "foundation/places/rota.h"
#include "foundation/program_version.h"
#include "foundation/records.h"
#include "foundation/warnings/official_warning.h"
#include "foundation/weather/past_days.h"
#include "shell/app/app_environment.h"
#include "shell/app/feed_scheduler.h"

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace nimbrel {

class AboutBox;
class AlertMonitor;
class ArchiveKeeper;
struct ArchiveNews;
struct LastKnown;
class AlertNotifications;
class LogSink;
class LogsTab;
class MapTab;
class OverviewTab;
class PlaceSearch;
class OtherPlaces;
class PlaceWeather;
class QuakeWatch;
class QuakesTab;
class SettingsModel;
class SettingsTab;
class Tray;
class WeatherTab;

inline constexpr const char* APP_TITLE = "Nimbrel";

// Milliseconds between ticks of the operations clock.
inline constexpr int CLOCK_TICK_MS = 250;
// Forecasts change hourly; asking more often only costs the service.
inline constexpr std::int64_t FORECAST_REFRESH_SEC = 30 * 60;
// Official warnings are issued at any minute: every three minutes, as often as quakes by default.
inline constexpr std::int64_t WARNINGS_REFRESH_SEC = 3 * 60;
// The air's model runs hourly, like the forecast's.
inline constexpr std::int64_t AIR_REFRESH_SEC = 30 * 60;
// Milliseconds between two requests of the places beside the watched one (their forecasts,
// warnings and air, each on the interval above): nine places' 27 requests go over two minutes
// rather than at once.
inline constexpr int PLACES_ROTA_MS = 4000;

// The one main window. It builds the owners of the state (the settings, the feed scheduler, the
// weather of the watched place, the earthquakes, the place search, the alert monitor and the
// alert notifications) and the six tabs, and connects them: each owner says what changed, each
// tab shows it. The program's named operations are short entry points, defined in one file per
// concern.
class NimbrelApp : public QMainWindow {
    Q_OBJECT

  public:
    explicit NimbrelApp(AppEnvironment env = {});
    ~NimbrelApp() override;

    // --- the owners of the state ---
    SettingsModel& settings() const { return *settings_; }
    FeedScheduler& feeds() const { return *feeds_; }
    PlaceWeather& weather() const { return *weather_; }
    QuakeWatch& quakes() const { return *quakes_; }
    AlertMonitor& alerts() const { return *monitor_; }
    ArchiveKeeper& archive() const { return *archive_; }
    // The files written off the UI thread (configuration, what was notified).
    SaveQueue& saves() { return saves_; }

    // --- header, tabs and tray ---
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
    Tray* tray() const { return tray_; }

    // Safe from any thread; never fails.
    void log(const std::string& message);
    // Says something in the status line that is no log line (a condition of this run, not an
    // event), until the next log line, and keeps it in the status line's tooltip.
    void show_lasting_notice(const std::string& notice);
    // Shows the window (hidden or minimised, as it was before) on top, with the focus.
    void _bring_forward();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // --- building: each builder makes its part and nothing else; connect() wires them ---
    void _apply_style();
    void _build_layout();
    // The title, status line and the three buttons; the notebook with its six tabs.
    QFrame* _build_header(QWidget* parent);
    QTabWidget* _build_notebook(QWidget* parent);
    QWidget* _build_overview_tab();
    QWidget* _build_weather_tab();
    QWidget* _build_quakes_tab();
    QWidget* _build_map_tab();
    QWidget* _build_logs_tab();
    QWidget* _build_settings_tab();
    void _build_tray();
    // F5, Ctrl+F, Alt+1 to Alt+6 and Ctrl+Q, each named in the tooltip of what it does.
    void _build_shortcuts();
    void connect_owners();
    void connect_weather();
    void connect_warnings();
    void connect_quakes();
    void connect_alerts();
    void connect_settings();
    void connect_tray();
    void connect_places();
    void connect_archive();

    // --- the schedule: the queue pump, the refresh check and the clock, each on its timer ---
    void _process_queue();
    void _refresh_loop();
    // Asks for the most overdue forecast, warnings or air of a place beside the watched one.
    void _places_rota();
    void _tick_clock();
    // Tells the scheduler what a weather fetch asks for and how often each feed is fetched.
    void schedule_feeds();
    void _trigger_fetch_weather();
    void _trigger_fetch_quakes();
    void _trigger_fetch_all();
    void _persist_config();
    void _on_close();
    // Ends the program as closing the window does when nothing keeps it in the tray.
    void _quit();

    // --- activity log and preview ---
    void deliver_log_line(const std::string& line, const std::string& message);
    void show_status(const std::string& message);
    void _clear_log();
    void _export_log();
    void _write_log_export(const QString& path);
    void _append_preview(const std::string& tag, const std::string& msg);

    // --- the alerts ---
    // The ALERTS line, as the alert monitor last weighed the rules.
    void _update_overview_alerts(const AlertState& state, const std::string& text);
    // The tray's tooltip, alert line and icon, from the state as it now is.
    void _update_tray();
    // The shaking alert's line while it holds at the watched place; empty otherwise.
    std::string _shaking_alert_line() const;
    // The user chose "Show" on a notification: the window comes up with what it told of.
    void _on_notification_activated(AlertKind kind);

    // --- weather and the weather ahead ---
    void _apply_weather(WeatherSnapshot snap);
    void _apply_forecast(ForecastResult result);
    // Shows the forecast as of now: the chart, the days, the outlook, the wind warning.
    void _show_forecast();
    // The official warnings in force as of now: the Overview's line, the card, the map's areas,
    // the notifications and the tray.
    void _show_warnings();
    // The air as of now: the card, the Overview's line and its warning.
    void _show_air();
    // Hands the warning's page to the browser, if it is on the service's own host.
    void _open_warning_page(const OfficialWarning& w);
    void _dump_weather_to_preview();
    void _copy_weather_json();

    // --- earthquakes ---
    // A result of the feed chosen, or of one not known (empty); others are dropped.
    void _on_quakes_arrived(const std::shared_ptr<const std::vector<QuakeEvent>>& events,
                            const std::string& feed, const std::vector<PlaceSurvey>& surveys);
    void _apply_quakes(std::shared_ptr<const std::vector<QuakeEvent>> events,
                       const std::vector<PlaceSurvey>& surveys);
    // The table and the map anew, after the result, the order or the filter changed.
    void _show_quakes();
    // The table or the map given what is shown and its selection, if it is behind and now in
    // front.
    void _catch_up_quake_views();
    // The selected event, as an index into the whole result.
    std::optional<int> _selected_quake_index() const;
    // The table's selection changed (a click, a key, a rebuild).
    void _on_quake_select();
    // Every view of the one selection shows it.
    void show_quake_selection();
    // The Overview's line of the strongest shaking expected at the place.
    void _show_shaking_here();
    // The units of the figures beyond the weather's own lines changed.
    void _show_units();
    // The Overview's Places card from the readings of every place.
    void _show_places();
    // Weighs the alerts at every place beside the watched one (after a quake result, their
    // warnings, the list or the rules changed), tells the news, and shows them.
    void _weigh_places();
    // What holds at the watched place, as the monitor and its warnings say.
    PlaceAlert _watched_alert() const;
    // The place the Earthquakes tab and the map measure from: the one chosen there, else the
    // watched place.
    SavedPlace _quake_place() const;
    // Measures the distances, the shaking, the orders and the map's rings from that place.
    void _measure_quakes_from_place();
    void _show_quake_place_choices();
    // The map's marks: every place but the one it measures from.
    void _show_map_places();
    // The Weather tab's chooser from the list of places.
    void _show_place_choices();
    // The labels of a place chooser (the watched place first) and the row of the place chosen.
    std::pair<QStringList, int> _place_choices(const std::optional<SavedPlace>& chosen) const;
    // The Weather tab's cards for the place chosen there (the watched one, or one beside it).
    void _show_weather_tab();
    // The place beside the watched one that the Weather tab shows; none while it shows the
    // watched place.
    PlaceWeather* _viewed_other() const;
    // The Places card's buttons on the Settings tab.
    void _add_place();
    void _watch_place(int row);
    // A new watched place applied: the log's line and the weather asked for at once.
    void _location_applied();
    void _copy_selected_quake_url();
    void _open_selected_quake_page();
    // Hands the event's page to the browser, if it is on the agency's site.
    void _open_quake_page(const QuakeEvent& event);
    void _on_mag_threshold_change();

    // --- settings and files ---
    void _apply_location();
    void _apply_settings();
    void _open_config();
    void _open_data_folder();
    void _save_snapshot();
    void _on_autostart_toggled(bool on);
    // Asks the geocoding service for the location label's text on a worker.
    void _find_place();
    // Offers the matches of the newest search; fills the location fields with the one chosen.
    void _on_places_found(PlaceSearchResult result);
    // "About Nimbrel", one box at a time; its links go to the desktop's browser.
    void _show_about();

    // --- the archive ---
    // Asks what the archive last knew of every place and the feed, for the start to show.
    void _read_last_known();
    // Shows what the archive last knew, where this run has no answer yet.
    void _apply_last_known(const std::shared_ptr<LastKnown>& known,
                           const std::vector<PlaceSurvey>& surveys);
    // Marks every view of what is shown from the archive with its time.
    void _show_as_of();
    // Something the archive tells of itself (set aside, cannot be written, written again).
    void _on_archive_news(const ArchiveNews& news);
    // The Earthquakes tab's archive: asks for the events of the level and the days chosen.
    void _query_archive();
    void _on_archive_events(std::uint64_t query,
                            const std::shared_ptr<const std::vector<QuakeEvent>>& events);
    // The past days of the place the Weather tab shows.
    void _read_past_days();
    void _show_past_days(GeoPoint place, const PastDays& past);
    // "Export Events (CSV)" and "(GeoJSON)": everything the table shows, sorted and filtered.
    void _export_events(bool geojson);
    // "Keep the archive for" and "Clear Archive" on the Settings tab.
    void _apply_archive_keep();
    void _clear_archive();

    // --- the window and the tray ---
    // Shown and not minimised: what the tray's first entry and a click on its icon go by.
    bool on_view() const { return isVisible() && !isMinimized(); }
    // A click on the tray icon: hides a window on view, else brings it forward.
    void _toggle_window();
    void _on_tray_presence(bool present);
    double clock_seconds() const;
    // Replaces the file at `path` (chosen in a save dialog) with the text in the system's line
    // ends; on failure shows the reason under `failure_title` and returns false.
    bool write_chosen_file(const QString& path, const std::string& text,
                           const QString& failure_title);

    AppEnvironment env_;
    SaveQueue saves_;
    std::shared_ptr<LogSink> log_sink_;
    // Wall-clock seconds when the window was made; the uptime counts from here.
    double boot_time_ = 0.0;
    // The hour the forecast was last shown for: a new hour moves the chart on.
    std::optional<TimePoint> forecast_hour_;
    // The hour the air was last shown for, and when the first warning in force ends: each shows
    // anew then.
    std::optional<TimePoint> air_hour_;
    std::optional<TimePoint> next_warning_end_;
    std::vector<OfficialWarning> warnings_in_force_;
    // Whether this run has told that closing the window left the program in the tray.
    bool told_still_running_ = false;
    bool closing_ = false;

    SettingsModel* settings_ = nullptr;
    FeedScheduler* feeds_ = nullptr;
    PlaceWeather* weather_ = nullptr;
    OtherPlaces* others_ = nullptr;
    // What holds at each place beside the watched one, in the list's order.
    std::vector<PlaceAlert> place_alerts_;
    // The place beside the watched one that the Weather tab shows; none: the watched place (as
    // also when that place is no longer in the list).
    std::optional<SavedPlace> viewed_;
    // The place beside the watched one that the Earthquakes tab measures from; none while it
    // measures from the watched place.
    std::optional<SavedPlace> measured_from_;
    Rota rota_{{FORECAST_REFRESH_SEC, WARNINGS_REFRESH_SEC, AIR_REFRESH_SEC}};
    QuakeWatch* quakes_ = nullptr;
    // Whether the table and the map hold an older arrangement than the one shown: one out of
    // sight is given it when brought forward.
    bool table_behind_ = false;
    bool map_behind_ = false;
    PlaceSearch* place_search_ = nullptr;
    AlertMonitor* monitor_ = nullptr;
    AlertNotifications* notifications_ = nullptr;
    ArchiveKeeper* archive_ = nullptr;
    // The number of the newest query of the archive's events; the answers to older ones are
    // dropped.
    std::uint64_t archive_query_ = 0;
    // The past days shown, and of which place.
    std::optional<GeoPoint> past_place_;
    std::optional<PastDays> past_;
    // The Overview's line of what is not current, as the tray was last told it.
    std::string tray_as_of_;
    // Whether the status line has told of the archive's trouble in this spell of it.
    bool archive_trouble_told_ = false;
    // Whether the file was looked over and the old forgotten in this run: once, after the start
    // showed what the archive knew.
    bool archive_checked_ = false;
    Tray* tray_ = nullptr;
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
