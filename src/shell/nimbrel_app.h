#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_environment.h"
#include "feeds/fetcher.h"
#include "feeds/result_queue.h"
#include "foundation/json.h"
#include "foundation/records.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace nimbrel {

class LogSink;

inline constexpr const char* APP_TITLE = "Nimbrel";
inline constexpr const char* APP_VERSION = "1.0.0";

// Milliseconds between runs of the window's self-re-arming timers.
inline constexpr int QUEUE_PUMP_MS = 150;
inline constexpr int REFRESH_CHECK_FIRST_MS = 300;
inline constexpr int REFRESH_CHECK_MS = 750;
// Floors on the refresh intervals, whatever is configured.
inline constexpr double MIN_WEATHER_INTERVAL_SEC = 5;
inline constexpr double MIN_QUAKES_INTERVAL_SEC = 10;

// The one main window: owns every widget, all state, the result queue and the fetcher. Its
// operations are defined in one file per concern (shell/) and per tab (views/).
class NimbrelApp : public QMainWindow {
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
    std::optional<WeatherSnapshot> last_weather;
    std::vector<QuakeEvent> last_quakes;
    double last_weather_fetch = 0.0;
    double last_quakes_fetch = 0.0;
    std::shared_ptr<ResultQueue> q;
    std::shared_ptr<const Fetcher> fetcher;

    // --- widgets ---
    QLabel* status_line = nullptr;
    QPushButton* btn_fetch_all = nullptr;
    QPushButton* btn_export_log = nullptr;
    QPushButton* btn_clear_log = nullptr;
    QTabWidget* nb = nullptr;
    QFrame* tab_overview = nullptr;
    QFrame* tab_weather = nullptr;
    QFrame* tab_quakes = nullptr;
    QFrame* tab_logs = nullptr;
    QFrame* tab_settings = nullptr;
    QPlainTextEdit* log_text = nullptr;

    // --- activity log ---
    // Safe from any thread; never fails.
    void log(const std::string& message);
    void _build_logs_tab();
    void _clear_log();
    void _export_log();

    // --- scheduler ---
    void _refresh_loop();
    void _process_queue();
    void _persist_config();
    void _on_close();

    // --- fetch triggers ---
    void _trigger_fetch_weather();
    void _trigger_fetch_quakes();
    void _trigger_fetch_all();

    // --- theme and layout ---
    void _apply_style();
    void _build_layout();
    std::pair<QFrame*, QFrame*> _card(QWidget* parent, const QString& title);

    // --- tabs ---
    void _build_overview_tab();
    void _build_weather_tab();
    void _build_quakes_tab();
    void _build_settings_tab();
    void _apply_weather(WeatherSnapshot snapshot);
    void _apply_quakes(std::vector<QuakeEvent> events);


  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void deliver_log_line(const std::string& line, const std::string& message);
    void load_log_file();

    AppEnvironment env_;
    std::shared_ptr<LogSink> log_sink_;
    bool closing_ = false;
};

}  // namespace nimbrel
