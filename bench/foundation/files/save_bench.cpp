// SPDX-License-Identifier: GPL-3.0-or-later
// What one save of the configuration costs the thread that asks for it (each step of the
// magnitude threshold saves on the UI thread): 200 saves of a typical configuration into a
// folder on the same disk as the build, the median and the worst.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "foundation/settings/config_store.h"
#include "foundation/settings/settings.h"

int main() {
    using namespace nimbrel;
    namespace fs = std::filesystem;
    const fs::path dir = fs::current_path() / "save-bench-folder";
    fs::create_directories(dir);
    JsonObject cfg;
    cfg.set("location_label", Json(std::string(DEFAULT_LOCATION_LABEL)));
    cfg.set("lat", Json(DEFAULT_LAT));
    cfg.set("lon", Json(DEFAULT_LON));
    cfg.set("refresh_weather_sec", Json(DEFAULT_REFRESH_WEATHER_SEC));
    cfg.set("refresh_quakes_sec", Json(DEFAULT_REFRESH_QUAKES_SEC));
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        cfg.set("mag_alert_threshold", Json(5.0 + i % 10 / 10.0));
        const auto start = std::chrono::steady_clock::now();
        save_config(cfg, dir / "config.json");
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    fs::remove_all(dir);
    std::sort(ms.begin(), ms.end());
    std::printf("save_config x200: median %.3f ms, 90th %.3f ms, worst %.3f ms\n", ms[100], ms[180],
                ms.back());
}
