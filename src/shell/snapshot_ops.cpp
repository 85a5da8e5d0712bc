#include <QSaveFile>

#include "foundation/config_store.h"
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
        .location_label = location_label,
        .lat = lat,
        .lon = lon,
        .weather = last_weather,
        .quakes = last_quakes,
    });
    const QString path = env_.dialogs->save_file(this, "Save Snapshot", "json",
                                                 {"JSON (*.json)", "All files (*.*)"});
    if (path.isEmpty()) return;

    const std::string text = to_platform_line_ends(write_json(document, KeyOrder::Held));
    // A temporary file beside the target, renamed over it once complete: a failed save never
    // leaves a half-written file in place of an earlier one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        env_.dialogs->error(this, "Save Failed", file.errorString());
        return;
    }
    log("SAVE snapshot -> " + path.toStdString());
    _append_preview("SNAPSHOT", "Saved: " + path.toStdString());
}

}  // namespace nimbrel
