// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "foundation/files/file_io.h"
#include "foundation/snapshot/snapshot.h"
#include "foundation/text/values.h"
#include "shell/app/nimbrel_app.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "widgets/qt_text.h"

namespace nimbrel {

namespace {

// A snapshot whose text is larger than this is written on a thread of its own: only a hostile
// weather answer, nested deep, makes one so large, and its text could take seconds to write.
constexpr std::size_t SNAPSHOT_ON_UI_THREAD_MAX_BYTES = std::size_t{4} << 20;

}  // namespace

void NimbrelApp::_save_snapshot() {
    // Built at the click: what arrives while the dialog is open is not in the file.
    const Settings& s = settings_->values();
    Json document = snapshot_document({
        .app_title = APP_TITLE,
        .app_version = APP_VERSION,
        .saved_at = utc_now(),
        .location_label = s.location_label,
        .lat = s.lat,
        .lon = s.lon,
        .weather = weather_->fresh_reading(),
        .quakes = quakes_->fresh(),
    });
    const QString path = env_.dialogs->save_file(this, "Save Snapshot", "json",
                                                 {"JSON (*.json)", "All files (*.*)"});
    if (path.isEmpty()) return;

    const auto saved = [this, path] {
        log("SAVE snapshot -> " + path.toStdString());
        _append_preview("SNAPSHOT", "Saved: " + path.toStdString());
    };
    BoundedJsonText text =
        write_json_within(document, KeyOrder::Held, SNAPSHOT_ON_UI_THREAD_MAX_BYTES);
    if (!text.cut) {
        if (write_chosen_file(path, text.text, "Save Failed")) saved();
        return;
    }
    // The whole answer is written all the same, off the UI thread; the window hears how it went.
    auto* writing = new QFutureWatcher<std::string>(this);
    connect(writing, &QFutureWatcher<std::string>::finished, this, [this, writing, saved] {
        writing->deleteLater();
        if (const std::string failure = writing->result(); !failure.empty())
            env_.dialogs->error(this, "Save Failed", qtext(failure));
        else
            saved();
    });
    writing->setFuture(QtConcurrent::run([document = std::move(document), target = path] {
        return replace_file(target.toStdString(),
                            to_platform_line_ends(write_json(document, KeyOrder::Held)));
    }));
}

}  // namespace nimbrel
