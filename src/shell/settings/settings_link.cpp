// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings/settings_link.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "foundation/files/file_io.h"
#include "foundation/platform/autostart.h"
#include "foundation/program_version.h"
#include "foundation/settings/config_store.h"
#include "foundation/snapshot/snapshot.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/alerts/alert_notifications.h"
#include "shell/alerts/channel_delivery.h"
#include "shell/app/app_core.h"
#include "shell/app/feed_plan.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "shell/weather/place_weather.h"
#include "views/config_viewer.h"
#include "views/overview_tab.h"
#include "views/settings_tab.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"

namespace nimbrel {

namespace {

// A snapshot whose text is larger than this is written on a thread of its own: only a hostile
// weather answer, nested deep, makes one so large, and its text could take seconds to write.
constexpr std::size_t SNAPSHOT_ON_UI_THREAD_MAX_BYTES = std::size_t{4} << 20;

}  // namespace

// Carries what the user does on the Settings tab to the settings model, and shows on the tab what
// the model and the alert notifications report back. A handler for typed fields reads them, checks
// them, and shows a message box and stops when one is refused; otherwise it hands the result to
// the model, which saves it and signals what follows. The model's signals carry no values, so the
// slots here read the model again. The Files handlers work on the configuration file, the data
// folder and a snapshot, which may be written on another thread. location_applied reads the place
// back from the model, so it must be stored first.
void location_applied(AppCore& core) {
    const Settings& s = core.settings().values();
    core.log("LOCATION UPDATED -> " + s.location_label + " (" + fixed(s.lat, 4) + ", " +
             fixed(s.lon, 4) + ")");
    // The request goes through the feed plan after the new coordinates are in the settings; asked
    // for earlier, the weather could still be that of the place before.
    core.plan()._trigger_fetch_weather();
}

// Reads the two fields by their settings keys and leaves the checking to the overload below, so
// both ways in refuse the same input with the same messages.
std::optional<GeoPoint> typed_coordinates(const AppCore& core, const Tabs& tabs,
                                          const QString& not_numbers) {
    return typed_coordinates(core, tabs, tabs.settings->field_text("lat"),
                             tabs.settings->field_text("lon"), not_numbers);
}

// Checks in two steps, first that both texts are numbers, then that the settings table takes the
// pair. Each refusal shows one message box before returning nothing, so a caller that gets nothing
// back just stops and need not tell the user again.
std::optional<GeoPoint> typed_coordinates(const AppCore& core, const Tabs& tabs,
                                          const QString& lat_text, const QString& lon_text,
                                          const QString& not_numbers) {
    const std::optional<double> lat = read_decimal_field(lat_text);
    const std::optional<double> lon = read_decimal_field(lon_text);
    // Must come before the range check, which dereferences both values. With "abc" as latitude and
    // "10" as longitude, lat is empty, the caller's own message is shown and the table is never
    // asked.
    if (!lat || !lon) {
        core.env().dialogs->error(tabs.window, "Invalid Input", not_numbers);
        return std::nullopt;
    }
    // A null pointer means that both coordinates are accepted. Otherwise it points to the row that
    // refused, and that row supplies the title and the text of the box, so the wording stays with
    // the rule it explains.
    if (const SettingRow* refused = refused_location(*lat, *lon)) {
        core.env().dialogs->error(tabs.window, refused->refused_title, refused->refused_text);
        return std::nullopt;
    }
    return GeoPoint{*lat, *lon};
}

// The window becomes the QObject parent and so deletes this link with itself. The link keeps a
// reference to the core, which must outlive it, and a copy of the tab pointers; the Settings tab
// and the window must exist already, because their signals and parentage are used here.
SettingsLink::SettingsLink(AppCore& core, const Tabs& tabs)
    : QObject(tabs.window), core_(core), tabs_(tabs) {
    SettingsTab* tab = tabs.settings;
    connect(tab, &SettingsTab::apply_location_requested, this, &SettingsLink::_apply_location);
    connect(tab, &SettingsTab::apply_settings_requested, this, &SettingsLink::_apply_settings);
    connect(tab, &SettingsTab::apply_alert_server_requested, this,
            &SettingsLink::_apply_alert_server);
    connect(tab, &SettingsTab::apply_quiet_requested, this, &SettingsLink::_apply_quiet_hours);
    connect(tab, &SettingsTab::open_config_requested, this, &SettingsLink::_open_config);
    connect(tab, &SettingsTab::open_data_folder_requested, this, &SettingsLink::_open_data_folder);
    connect(tab, &SettingsTab::save_snapshot_requested, this, &SettingsLink::_save_snapshot);
    connect(tab, &SettingsTab::autostart_toggled, this, &SettingsLink::_on_autostart_toggled);
    connect_choices();
    SettingsModel& settings = core.settings();
    // The threshold can also be set from outside this tab, so the field follows the model's signal
    // and not the tab's own Apply button.
    connect(&settings, &SettingsModel::threshold_changed, this, [this] {
        tabs_.settings->show_threshold(core_.settings().values().mag_alert_threshold);
    });
    connect(&settings, &SettingsModel::location_changed, this, [this] {
        tabs_.settings->show_place_label(qtext(core_.settings().values().location_label));
    });
    connect_mutes();
    connect_channels();
}

// Both channels share one apply method, told apart by a flag: false for ntfy, true for the web
// hook.
void SettingsLink::connect_channels() {
    SettingsTab* tab = tabs_.settings;
    connect(tab, &SettingsTab::apply_ntfy_requested, this, [this] { apply_channel(false); });
    connect(tab, &SettingsTab::apply_hook_requested, this, [this] { apply_channel(true); });
    // A test applies the typed fields first and is sent only if that succeeds. The message thus
    // goes out with the settings the user sees, and a refused address or a secret that could not
    // be kept sends nothing.
    connect(tab, &SettingsTab::test_ntfy_requested, this, [this] {
        if (apply_channel(false)) core_.channels().send_test(ChannelDelivery::Channel::Ntfy);
    });
    connect(tab, &SettingsTab::test_hook_requested, this, [this] {
        if (apply_channel(true)) core_.channels().send_test(ChannelDelivery::Channel::Hook);
    });
}

// Returns true once the address and any typed secret are kept. The address goes into the settings
// before the secret is stored, so a false caused by the secret leaves the new address in place,
// while a false from the first check has changed nothing.
bool SettingsLink::apply_channel(bool hook) {
    SettingsTab* tab = tabs_.settings;
    // A full copy of the current settings, since the model's set() replaces them as a whole; the
    // fields not touched below must keep their present values.
    Settings changed = core_.settings().values();
    const std::string address =
        tab->field_text(hook ? "hook_url" : "ntfy_server").trimmed().toStdString();
    const std::string topic = hook ? "" : tab->field_text("ntfy_topic").trimmed().toStdString();
    // The topic counts for ntfy alone: for the web hook it is an empty text and its check is
    // skipped, as a hook has no topic field.
    if (!channel_address(address) || (!hook && !valid_ntfy_topic(topic))) {
        core_.env().dialogs->error(
            tabs_.window, "Invalid Channel",
            hook ? "The web hook needs an https address (plain http only on this computer)."
                 : "ntfy needs an https server and a topic of letters, digits, '-' and '_'.");
        return false;
    }
    if (hook) {
        changed.hook_url = address;
    } else {
        changed.ntfy_server = address;
        changed.ntfy_topic = topic;
    }
    core_.settings().set(changed);
    // A secret typed is kept in its own file, never in the configuration; none typed keeps
    // the one there.
    const QString typed = tab->secret_typed(hook);
    if (!typed.isEmpty()) {
        const char* name = hook ? "hook_secret" : "ntfy_token";
        // An empty answer means that the secret was stored. On failure the method returns before
        // the typed text is forgotten, so it stays in the field for another try.
        if (const std::string failure = core_.channels().set_secret(name, typed.toStdString());
            !failure.empty()) {
            core_.env().dialogs->error(tabs_.window, "Secret Not Kept", qtext(failure));
            return false;
        }
        // The tab drops the typed secret and is given a masked form to show in its place. With the
        // typed text gone, the next Apply does not store the secret again.
        tab->forget_typed_secret(hook, qtext(masked(typed.toStdString())));
    }
    return true;
}

// Wires the mute list in both directions: requests from the tab go to the notifications, and the
// lists shown are rebuilt from the notifications and the settings whenever those signal a change.
void SettingsLink::connect_mutes() {
    SettingsTab* tab = tabs_.settings;
    AlertNotifications& notifications = core_.notifications();
    connect(tab, &SettingsTab::mute_requested, this,
            [&notifications](const QString& place, int choice) {
                // The choice is an index into MUTE_CHOICES, so it must lie from 0 to one below the
                // table's size; a value such as -1 mutes nothing.
                if (choice < 0 || choice >= static_cast<int>(std::size(MUTE_CHOICES))) return;
                notifications.mute(place.toStdString(),
                                   MUTE_CHOICES[static_cast<std::size_t>(choice)].kind);
            });
    connect(tab, &SettingsTab::unmute_requested, this, [&notifications](int row) {
        const auto& mutes = notifications.mutes();
        if (row < 0 || row >= static_cast<int>(mutes.size())) return;
        // Copied out of the list first: unmuting changes the list, and a reference into it might
        // no longer be valid while its place and kind are still being used.
        const AlertGate::Mute m = mutes[static_cast<std::size_t>(row)];
        notifications.unmute(m.place, m.kind);
    });
    // One row of text per mute, in the order of mutes(). The unmute request above sends back a row
    // number and looks it up in that same list, so sorting or filtering the rows here would unmute
    // the wrong entry.
    const auto show_mutes = [this] {
        QStringList rows;
        for (const AlertGate::Mute& m : core_.notifications().mutes())
            rows << qtext(mute_text(m.place, m.kind));
        tabs_.settings->show_mutes(rows);
    };
    connect(&notifications, &AlertNotifications::mutes_changed, this, show_mutes);
    // A mute names a place by its label: the watched one and those beside it.
    const auto show_places = [this] {
        QStringList places{qtext(core_.settings().values().location_label)};
        for (const SavedPlace& p : core_.settings().places()) places << qtext(p.label);
        tabs_.settings->show_mute_places(places);
    };
    connect(&core_.settings(), &SettingsModel::location_changed, this, show_places);
    connect(&core_.settings(), &SettingsModel::places_changed, this, show_places);
    // The signals tell of later changes alone, so both lists are filled once by hand; otherwise
    // they would stay empty until the first change.
    show_places();
    show_mutes();
}

// These controls take effect at once, without an Apply button. Each handler copies the current
// settings, changes one field and passes the copy to set(), which writes nothing when the choice
// is the one already held.
void SettingsLink::connect_choices() {
    SettingsTab* tab = tabs_.settings;
    SettingsModel& settings = core_.settings();
    connect(tab, &SettingsTab::setting_toggled, this, [&settings](std::string_view key, bool on) {
        Settings changed = settings.values();
        // The key finds the row of the settings table, and the row's member pointer says which
        // field to write. The key must name a row whose field is a bool; std::get throws for a row
        // of another type.
        changed.*std::get<bool Settings::*>(setting_row(key).field) = on;
        settings.set(changed);
    });
    connect(tab, &SettingsTab::setting_chosen, this,
            [&settings](std::string_view key, const QString& value) {
                Settings changed = settings.values();
                changed.*std::get<std::string Settings::*>(setting_row(key).field) =
                    value.toStdString();
                settings.set(changed);
            });
    // Goes straight to the model's own operation and not through set(), because the alerts are to
    // be weighed anew even when the same level is chosen again.
    connect(tab, &SettingsTab::shaking_level_chosen, &settings, &SettingsModel::set_shaking_level);
    connect(tab, &SettingsTab::archive_keep_chosen, this, [&settings](int days) {
        Settings changed = settings.values();
        changed.archive_keep_days = days;
        settings.set(changed);
    });
}

void SettingsLink::_apply_alert_server() {
    const std::string address = tabs_.settings->field_text("alert_server").trimmed().toStdString();
    if (!valid_alert_server(address)) {
        core_.env().dialogs->error(tabs_.window, "Invalid Alert Server",
                                   QString("The alert server must be an https address, such as %1.")
                                       .arg(DEFAULT_ALERT_SERVER));
        return;
    }
    Settings changed = core_.settings().values();
    // The address already in use is accepted in silence: nothing is stored and no signal follows.
    if (changed.alert_server == address) return;
    changed.alert_server = address;
    core_.settings().set(changed);
}

void SettingsLink::_apply_quiet_hours() {
    const std::string from = tabs_.settings->field_text("quiet_from").trimmed().toStdString();
    const std::string until = tabs_.settings->field_text("quiet_until").trimmed().toStdString();
    // Both times must pass before either is stored, so a good start beside a bad end leaves the
    // old pair whole. From 22:00 until 07:00 is a valid pair though the second is the smaller
    // time.
    if (!clock_minute(from) || !clock_minute(until)) {
        core_.env().dialogs->error(tabs_.window, "Invalid Quiet Hours",
                                   "Quiet hours are two times of day, such as 22:00 and 07:00.");
        return;
    }
    Settings changed = core_.settings().values();
    changed.quiet_from = from;
    changed.quiet_until = until;
    core_.settings().set(changed);
}

void SettingsLink::_apply_location() {
    QString label = tabs_.settings->field_text("location_label").trimmed();
    // Fields holding nothing but spaces are empty after trimming and get the default label, so a
    // watched place has a name to be shown and logged by.
    if (label.isEmpty()) label = DEFAULT_LOCATION_LABEL;
    const std::optional<GeoPoint> at =
        typed_coordinates(core_, tabs_, "Latitude and Longitude must be numeric.");
    if (!at) return;
    // The model takes and saves the place first, then location_applied logs it and asks for the
    // weather. Swapped, the log and the request would use the old place.
    core_.settings().apply_location(label.toStdString(), at->lat, at->lon);
    location_applied(core_);
}

void SettingsLink::_apply_settings() {
    // All are read and checked before anything is stored, so a bad field changes nothing.
    const GroupRead read =
        read_group(core_.settings().values(), SettingGroup::Refresh, [this](std::string_view key) {
            return tabs_.settings->field_text(key).trimmed().toStdString();
        });
    if (read.refused != nullptr) {
        core_.env().dialogs->error(tabs_.window, read.refused->refused_title,
                                   read.refused->refused_text);
        return;
    }
    const Settings& s = read.settings;
    core_.log("SET refresh weather=" + std::to_string(s.refresh_weather_sec) +
              "s quakes=" + std::to_string(s.refresh_quakes_sec) +
              "s magAlert=" + fixed(s.mag_alert_threshold, 1));
    core_.settings().apply_refresh(s);
}

void SettingsLink::_open_config() {
    // Read from the file at each click and not taken from the model. Saving happens off the UI
    // thread, so a change made a moment ago may not be in the text yet.
    const JsonObject file = load_config(core_.env().config_path());
    auto* viewer = new ConfigViewer(qtext(pretty_json(Json(file))), tabs_.window);
    viewer->show();
}

void SettingsLink::_open_data_folder() {
    const AppEnvironment& env = core_.env();
    if (env.data_dir.empty()) {
        env.dialogs->error(tabs_.window, "Open Folder Failed",
                           "There is no data folder: the home folder is not known.");
        return;
    }
    const QString path = qtext(env.data_dir.string());
    // open_on_desktop gives back the reason of a failure, or an empty text when it worked; the log
    // line is reached in the second case alone.
    if (const QString failure = env.open_on_desktop(path); !failure.isEmpty()) {
        env.dialogs->error(tabs_.window, "Open Folder Failed", failure);
        return;
    }
    core_.log("OPEN folder -> " + env.data_dir.string());
}

void SettingsLink::_on_autostart_toggled(bool on) {
    const AppEnvironment& env = core_.env();
    // The entry needs a program to start. A path given by the environment comes first; with none,
    // the path of the running executable is used.
    const std::string program = env.program_path.empty()
                                    ? QCoreApplication::applicationFilePath().toStdString()
                                    : env.program_path;
    const std::string failure = set_autostart(env.autostart_dir, on, program);
    if (failure.empty()) return;
    const std::string entry = (env.autostart_dir / DESKTOP_FILE_NAME).string();
    env.dialogs->error(tabs_.window, "Start with the Desktop Session",
                       qtext((on ? "The autostart entry could not be written:\n"
                                 : "The autostart entry could not be removed:\n") +
                             entry + "\n\n" + failure));
    // The box shows what the file now says, not what was asked.
    tabs_.settings->set_autostart_checked(autostart_enabled(env.autostart_dir));
}

void SettingsLink::_save_snapshot() {
    // Built at the click: what arrives while the dialog is open is not in the file.
    const Settings& s = core_.settings().values();
    const PlaceWeather& weather = core_.weather();
    // The weather and the quakes go in only while they are fresh; a stale reading is given as a
    // null pointer, so the file does not present old figures as those of the time saved.
    Json document = snapshot_document({
        .app_title = APP_TITLE,
        .app_version = APP_VERSION,
        .saved_at = utc_now(),
        .location_label = s.location_label,
        .lat = s.lat,
        .lon = s.lon,
        .weather = weather.fresh(PlacePart::Reading) ? weather.reading().get() : nullptr,
        .quakes = core_.quakes().fresh(),
    });
    const QString path = core_.env().dialogs->save_file(tabs_.window, "Save Snapshot", "json",
                                                        {"JSON (*.json)", "All files (*.*)"}, {});
    // An empty path means that no file was chosen; the document built above is dropped without a
    // message.
    if (path.isEmpty()) return;
    // Writes the text up to 4 MiB, that is 4 << 20 or 4194304 bytes, so the time spent on the UI
    // thread is bounded. If it was cut, the partial text is not used and the document is written
    // from the start below.
    BoundedJsonText text =
        write_json_within(document, KeyOrder::Held, SNAPSHOT_ON_UI_THREAD_MAX_BYTES);
    if (!text.cut) {
        write_snapshot(path, text.text, false);
        return;
    }
    // The whole answer is written all the same, off the UI thread; the window hears how it went.
    auto* writing = new QFutureWatcher<std::string>(this);
    // Connected before the future is set, so that a write which ends at once is not missed. The
    // slot runs on the UI thread, where message boxes and the preview may be used.
    connect(writing, &QFutureWatcher<std::string>::finished, this, [this, writing, path] {
        // Deleted later and not here, because the watcher is still sending the signal that runs
        // this slot.
        writing->deleteLater();
        write_snapshot(path, writing->result(), true);
    });
    // The task owns the document and its own copy of the path and touches no member, so the
    // settings and the tabs may change meanwhile. Its result is an empty text on success, else the
    // reason of the failure.
    writing->setFuture(QtConcurrent::run([document = std::move(document), target = path] {
        return replace_file(target.toStdString(),
                            to_platform_line_ends(write_json(document, KeyOrder::Held)));
    }));
}

// Both ways of saving end here. With `written` false the file is still to be written, with it true
// the work is done and `text` is checked for a failure; either success then leaves the same log
// line and preview entry.
void SettingsLink::write_snapshot(const QString& path, const std::string& text, bool written) {
    if (written && !text.empty()) {
        core_.env().dialogs->error(tabs_.window, "Save Failed", qtext(text));
        return;
    }
    if (!written &&
        !write_chosen_file(*core_.env().dialogs, tabs_.window, path, text, "Save Failed"))
        return;
    core_.log("SAVE snapshot -> " + path.toStdString());
    tabs_.overview->_append_preview("SNAPSHOT", "Saved: " + path.toStdString());
}

}  // namespace nimbrel
