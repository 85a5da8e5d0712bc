// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <string>

class QCheckBox;
class QLineEdit;

namespace nimbrel {

class StepField;

// What the Settings tab's fields show when it is built.
struct SettingsFields {
    QString location_label;
    QString lat;
    QString lon;
    QString refresh_weather_sec;
    QString refresh_quakes_sec;
    QString mag_alert_threshold;
    QString nearby_radius_km;
    QString nearby_min_mag;
    bool desktop_notifications = true;
    bool warn_wind_ahead = true;
    bool notification_sound = false;
    bool keep_in_tray = false;
    // Whether the desktop session's autostart entry is there, and whether this system has one.
    bool autostart = false;
    bool autostart_offered = false;
    QString config_path;
    QString log_path;
};

// The Settings tab: location, refresh intervals and threshold, and the data folder's files.
// Its fields hold free text, read only when an Apply button is pressed; the notifications box
// and the wind warning's boxes take effect at once.
class SettingsTab : public QFrame {
    Q_OBJECT

  public:
    explicit SettingsTab(const SettingsFields& fields, QWidget* parent = nullptr);

    QString location_label_text() const;
    QString lat_text() const;
    QString lon_text() const;
    QString refresh_weather_text() const;
    QString refresh_quakes_text() const;
    QString threshold_text() const;
    void set_threshold_text(const QString& text);
    QString nearby_radius_text() const;
    QString nearby_min_mag_text() const;
    // Fills the location's three fields, as a place chosen by name does; nothing is applied.
    void set_location_fields(const QString& label, const QString& lat, const QString& lon);
    // The tray box is offered only while there is a tray to keep the program in.
    void set_tray_offered(bool offered);
    // Sets the autostart box without telling of it.
    void set_autostart_checked(bool checked);

  signals:
    void apply_location_requested();
    void apply_settings_requested();
    void open_config_requested();
    void open_data_folder_requested();
    void save_snapshot_requested();
    void about_requested();
    // "Find Place", or Return in the location label field.
    void find_place_requested();
    void notifications_toggled(bool on);
    void wind_ahead_toggled(bool on);
    void sound_toggled(bool on);
    void keep_in_tray_toggled(bool on);
    void autostart_toggled(bool on);

  private:
    // The three cards: Location / Target, Refresh / Behavior, Files / Maintenance.
    QFrame* location_card(const SettingsFields& fields);
    QFrame* refresh_card(const SettingsFields& fields);
    QFrame* files_card(const SettingsFields& fields);
    QFrame* nearby_fields(const SettingsFields& fields, QWidget* parent);

    QLineEdit* loc_label_var_;
    QLineEdit* lat_var_;
    QLineEdit* lon_var_;
    StepField* rw_var_;
    StepField* rq_var_;
    StepField* mag_cfg_var_;
    StepField* nearby_km_var_;
    StepField* nearby_mag_var_;
    QCheckBox* tray_var_ = nullptr;
    QCheckBox* autostart_var_ = nullptr;
};

}  // namespace nimbrel
