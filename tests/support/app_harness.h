// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QStringList>
#include <memory>

#include "scripted_dialogs.h"
#include "shell/alerts/alert_monitor.h"
#include "shell/app/app_core.h"
#include "shell/app/feed_plan.h"
#include "shell/app/feed_scheduler.h"
#include "shell/app/nimbrel_app.h"
#include "shell/archive/archive_keeper.h"
#include "shell/desktop/tray.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "support/temp_dir.h"

namespace nimbrel::testing {

// A window on a temporary data folder with scripted dialogs. By default its feeds point at a
// closed local port, so every fetch fails at once and nothing leaves the machine.
class AppHarness {
  public:
    AppHarness();
    ~AppHarness();

    AppEnvironment env;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();

    NimbrelApp* start();
    // Waits until the start-up fetches have failed against the closed port (4 ERROR lines).
    bool settle();
    // Hands a result to the window through its queue; true once the pump has applied it.
    bool deliver(ResultMessage message);
    NimbrelApp* app() const { return app_.data(); }
    const TempDir& dir() const { return dir_; }

    // The log file's lines, and the count of lines that begin with `prefix` after the time stamp.
    QStringList log_lines() const;
    int count_logged(const QString& prefix) const;
    std::string config_text() const;

  private:
    TempDir dir_;
    QPointer<NimbrelApp> app_;
};

}  // namespace nimbrel::testing
