// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "foundation/geo/geo.h"

#include "shell/app/tabs.h"

namespace nimbrel {

class AppCore;

// A new watched place applied: the log's line and the weather asked for at once.
void location_applied(AppCore& core);

// The latitude and longitude typed on the Settings tab, as a place on the globe; none once a
// message box has said why not (`not_numbers` when either is no number, else what the settings
// table says of the coordinate refused).
std::optional<GeoPoint> typed_coordinates(const AppCore& core, const Tabs& tabs,
                                          const QString& not_numbers);
// The same for any two fields' texts.
std::optional<GeoPoint> typed_coordinates(const AppCore& core, const Tabs& tabs,
                                          const QString& lat_text, const QString& lon_text,
                                          const QString& not_numbers);

// Connects the settings to the Settings tab: its two Apply buttons (each field checked as its
// row of the settings table says), the boxes and choices that take effect at once, autostart,
// and the Files card (the configuration's viewer, the data folder, the snapshot); and shows on
// the tab what changes elsewhere (the threshold, the place's name).
class SettingsLink : public QObject {
    Q_OBJECT

  public:
    SettingsLink(AppCore& core, const Tabs& tabs);

    void _apply_location();
    void _apply_settings();
    // Checks the alert server's address typed and takes it, or says why not.
    void _apply_alert_server();
    // Checks the quiet hours' times typed and takes them, or says why not.
    void _apply_quiet_hours();
    // The Muted Alerts card: what the user mutes and unmutes, and the places it offers.
    void connect_mutes();
    // The Phone and Web Hook card: a channel's fields and secret checked and kept; its test.
    void connect_channels();
    bool apply_channel(bool hook);
    void _open_config();
    void _open_data_folder();
    void _save_snapshot();
    void _on_autostart_toggled(bool on);

  private:
    void connect_choices();
    // `text` is the snapshot to write, or once written apart (`written`) why that failed (empty:
    // it did not).
    void write_snapshot(const QString& path, const std::string& text, bool written);

    AppCore& core_;
    Tabs tabs_;
};

}  // namespace nimbrel
