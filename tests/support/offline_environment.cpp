// SPDX-License-Identifier: GPL-3.0-or-later
#include "offline_environment.h"

#include "foundation/settings/config_store.h"

namespace nimbrel::testing {

AppEnvironment offline_environment(const std::filesystem::path& data_dir) {
    AppEnvironment env;
    env.data_dir = data_dir;
    ensure_data_dir(env.data_dir);
    env.feeds.weather_url = "https://127.0.0.1:1/v1/forecast";
    env.feeds.quake_feeds_url = "https://127.0.0.1:1/feed/";
    env.feeds.geocoding_url = "https://127.0.0.1:1/v1/search";
    env.feeds.forecast_url = "https://127.0.0.1:1/v1/forecast";
    env.feeds.warnings_url = "https://127.0.0.1:1/nws";
    env.feeds.air_quality_url = "https://127.0.0.1:1/v1/air-quality";
    env.feeds.http.timeout = std::chrono::milliseconds(1000);
    env.open_on_desktop = [](const QString&) {
        return QString("no desktop to open things in tests");
    };
    // Nothing speaks to the desktop unless it brings a bus and a notification service of its own.
    env.make_notifier = make_silent_notifier;
    env.autostart_dir = data_dir.parent_path() / "autostart";
    env.tray_check_ms = 100;
    return env;
}

}  // namespace nimbrel::testing
