// SPDX-License-Identifier: GPL-3.0-or-later
#include "nimbrel_app.h"

#include <QCloseEvent>
#include <QTimer>
#include <cmath>

#include "feeds/fetch_worker.h"
#include "foundation/number_text.h"
#include "foundation/overloaded.h"
#include "foundation/settings.h"
#include "foundation/values.h"
#include "notifier.h"
#include "views/log_window.h"
#include "views/logs_tab.h"
#include "widgets/log_sink.h"
#include "widgets/theme.h"

namespace nimbrel {

// Sets up the main window and drives its periodic work on the UI thread. The constructor reads the
// configuration, makes the result queue, log sink, fetcher and notifier, builds the layout, then
// starts two single-shot timers that re-arm themselves. _refresh_loop starts the fetches that are
// due on workers; their results come back through the queue `q`, which _process_queue empties,
// handing each to the method that applies it. _on_close sets `closing_` before anything else,
// which stops both loops, then saves the configuration and detaches the log.
NimbrelApp::NimbrelApp(AppEnvironment env) : env_(std::move(env)) {
    setWindowTitle(QString("%1  |  v%2").arg(APP_TITLE, APP_VERSION));
    resize(1220, 760);
    setMinimumSize(1040, 680);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(C_BG));
    setPalette(background);

    cfg = load_config(env_.config_path());
    lat = fractional_setting(cfg, "lat", DEFAULT_LAT);
    lon = fractional_setting(cfg, "lon", DEFAULT_LON);
    location_label = text_setting(cfg, "location_label", DEFAULT_LOCATION_LABEL);
    refresh_weather_sec = whole_setting(cfg, "refresh_weather_sec", DEFAULT_REFRESH_WEATHER_SEC);
    refresh_quakes_sec = whole_setting(cfg, "refresh_quakes_sec", DEFAULT_REFRESH_QUAKES_SEC);
    mag_alert_threshold =
        fractional_setting(cfg, "mag_alert_threshold", DEFAULT_MAG_ALERT_THRESHOLD);
    nearby_radius_km = fractional_setting(cfg, "nearby_radius_km", DEFAULT_NEARBY_RADIUS_KM);
    // The range test is negated so that NaN, for which `>=` is false, falls back too. -5 and
    // infinity also become the default, while 0 is kept.
    if (!(nearby_radius_km >= 0 && std::isfinite(nearby_radius_km)))
        nearby_radius_km = DEFAULT_NEARBY_RADIUS_KM;
    nearby_min_mag = fractional_setting(cfg, "nearby_min_mag", DEFAULT_NEARBY_MIN_MAG);
    // Only finiteness is checked here, since magnitudes can be negative: -1 stays as it is.
    if (!std::isfinite(nearby_min_mag)) nearby_min_mag = DEFAULT_NEARBY_MIN_MAG;
    desktop_notifications =
        flag_setting(cfg, "desktop_notifications", DEFAULT_DESKTOP_NOTIFICATIONS);
    // What was already told is restored before the first fetch starts.
    told_saved_ = load_config(env_.notified_path());
    alert_tracker_ = AlertTracker::from_json(told_saved_);

    q = std::make_shared<ResultQueue>();
    // Workers may outlive the window, so they log through the shared sink, never through it.
    log_sink_ = std::make_shared<LogSink>(env_.log_path());
    log_sink_->attach(this, [this](const std::string& line, const std::string& message) {
        deliver_log_line(line, message);
    });
    fetcher = std::make_shared<const Fetcher>(
        q, [sink = log_sink_](const std::string& message) { sink->log(message); }, env_.feeds);

    notifier_ = env_.make_notifier(this);
    connect(notifier_, &Notifier::activated, this, &NimbrelApp::_on_notification_activated);

    _apply_style();
    _build_layout();

    QTimer::singleShot(QUEUE_PUMP_MS, this, &NimbrelApp::_process_queue);
    QTimer::singleShot(REFRESH_CHECK_FIRST_MS, this, &NimbrelApp::_refresh_loop);

    // The sink delivers lines logged on this thread at once, so the first ones wait until the
    // layout is built.
    log(std::string("BOOT ") + APP_TITLE + " v" + APP_VERSION);
    log("CONFIG lat=" + plain_text(lat) + " lon=" + plain_text(lon) + " label='" + location_label +
        "'");
    _trigger_fetch_all();
}

NimbrelApp::~NimbrelApp() {
    // Covers a window destroyed without _on_close. After _on_close this only clears the sink's
    // receiver a second time.
    log_sink_->detach();
}

void NimbrelApp::log(const std::string& message) {
    log_sink_->log(message);
}

void NimbrelApp::_refresh_loop() {
    if (closing_) return;  // nothing runs on the UI thread after the close hook
    const double now = clock_seconds();
    // The larger of the two intervals counts, so a setting below the minimum has no effect.
    if (now - last_weather_fetch >=
        std::max(MIN_WEATHER_INTERVAL_SEC, static_cast<double>(refresh_weather_sec))) {
        // Stamped at the start, so the next check does not launch a second fetch while this one
        // runs. _process_queue stamps again when the result arrives, so the interval then counts
        // from there; after a failure it counts from this start.
        last_weather_fetch = now;
        _trigger_fetch_weather();
    }
    if (now - last_quakes_fetch >=
        std::max(MIN_QUAKES_INTERVAL_SEC, static_cast<double>(refresh_quakes_sec))) {
        last_quakes_fetch = now;
        _trigger_fetch_quakes();
    }
    // Re-armed only after the work, so checks never pile up.
    QTimer::singleShot(REFRESH_CHECK_MS, this, &NimbrelApp::_refresh_loop);
}

void NimbrelApp::_process_queue() {
    if (closing_) return;  // results still arriving are dropped
    // One overload for each kind of payload, as std::visit must be able to call the handler with
    // every alternative. They take non-const references so that large results can be moved out of
    // the message.
    const auto handle = Overloaded{
        [this](WeatherSnapshot& weather) {
            last_weather_fetch = clock_seconds();
            _apply_weather(std::move(weather));
        },
        [this](std::vector<QuakeEvent>& quakes) {
            last_quakes_fetch = clock_seconds();
            _apply_quakes(std::move(quakes));
        },
        [this](PlaceSearchResult& places) { _on_places_found(std::move(places)); },  // no log
        [this](std::string& error) { log("ERROR " + error); },
    };
    while (auto message = q->try_pop()) std::visit(handle, message->payload);
    // The queue is drained completely before the next pump is scheduled.
    QTimer::singleShot(QUEUE_PUMP_MS, this, &NimbrelApp::_process_queue);
}

void NimbrelApp::_persist_config() {
    cfg.set("location_label", Json(location_label));
    cfg.set("lat", Json(lat));
    cfg.set("lon", Json(lon));
    cfg.set("refresh_weather_sec", Json(refresh_weather_sec));
    cfg.set("refresh_quakes_sec", Json(refresh_quakes_sec));
    cfg.set("mag_alert_threshold", Json(mag_alert_threshold));
    // Keys beyond the first six appear only once they differ from their defaults, so a file of
    // someone who never changes them keeps exactly its six keys.
    auto set_beyond = [this](std::string_view key, Json value, bool is_default) {
        // A key already in the file is written even at its default. Otherwise a radius changed and
        // then set back would leave the old value in the file, to be loaded at the next start.
        if (!is_default || cfg.find(key) != nullptr) cfg.set(std::string(key), std::move(value));
    };
    set_beyond("nearby_radius_km", Json(nearby_radius_km),
               nearby_radius_km == DEFAULT_NEARBY_RADIUS_KM);
    set_beyond("nearby_min_mag", Json(nearby_min_mag), nearby_min_mag == DEFAULT_NEARBY_MIN_MAG);
    set_beyond("desktop_notifications", Json(desktop_notifications),
               desktop_notifications == DEFAULT_DESKTOP_NOTIFICATIONS);
    _save_config();
}

void NimbrelApp::_save_config() {
    // The flush to the disk takes up to several milliseconds: too long for the UI thread.
    saves_.save(cfg, env_.config_path());
}

void NimbrelApp::_finish_saves() {
    saves_.finish();
}

void NimbrelApp::_on_close() {
    if (closing_) return;
    closing_ = true;
    // An export asked for is written before the end, whatever it still waits for.
    tab_logs->log_window()->complete_waiting();
    // Saving only hands the write over, so _finish_saves must follow, or the program could end
    // with the write still pending.
    _persist_config();
    _finish_saves();
    log("SHUTDOWN requested");
    // Workers still running log to the file only from here on.
    log_sink_->detach();
    // Deferred because closeEvent calls this and still uses the event afterwards; deleting at once
    // would destroy the window inside its own handler.
    deleteLater();
}

void NimbrelApp::closeEvent(QCloseEvent* event) {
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

void NimbrelApp::_trigger_fetch_weather() {
    // The place is copied on the UI thread, so the worker never reads the window's fields, and a
    // later change of place does not alter a fetch under way. The shared pointer keeps the fetcher
    // alive even if the window goes first.
    auto worker = [f = fetcher, lat = lat, lon = lon, label = location_label] {
        f->fetch_weather(lat, lon, label);
    };
    // The failure takes the same route as fetched results: the next pump logs it as an "ERROR"
    // line.
    if (!start_fetch_worker(worker))
        q->put({std::string("Weather fetch failed: no thread could be started for the fetch")});
}

void NimbrelApp::_trigger_fetch_quakes() {
    if (!start_fetch_worker([f = fetcher] { f->fetch_quakes_day(); }))
        q->put({std::string("Quakes fetch failed: no thread could be started for the fetch")});
}

void NimbrelApp::_trigger_fetch_all() {
    _trigger_fetch_weather();
    _trigger_fetch_quakes();
}

void NimbrelApp::_apply_style() {
    apply_theme(this, BASE_STYLE);
}

}  // namespace nimbrel
