// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/values.h"
#include "nimbrel_app.h"
#include "views/snapshot.h"

namespace nimbrel {

void NimbrelApp::_save_snapshot() {
    // Built at the click: what arrives while the dialog is open is not in the file.
    const Json document = snapshot_document({
        .app_title = APP_TITLE,
        .app_version = APP_VERSION,
        .saved_at = utc_now(),
        .location_label = settings_.location_label,
        .lat = settings_.lat,
        .lon = settings_.lon,
        .weather = last_weather_,
        .quakes = quakes_.all(),
    });
    const QString path = env_.dialogs->save_file(this, "Save Snapshot", "json",
                                                 {"JSON (*.json)", "All files (*.*)"});
    if (path.isEmpty()) return;

    if (!write_chosen_file(path, write_json(document, KeyOrder::Held), "Save Failed")) return;
    log("SAVE snapshot -> " + path.toStdString());
    _append_preview("SNAPSHOT", "Saved: " + path.toStdString());
}

}  // namespace nimbrel
