#pragma once

#include <QFrame>
#include <string>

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
    QString config_path;
    QString log_path;
};

// The Settings tab: location, refresh intervals and threshold, and the data folder's files.
// Its fields hold free text, read only when an Apply button is pressed.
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

  signals:
    void apply_location_requested();
    void apply_settings_requested();
    void open_config_requested();
    void open_data_folder_requested();
    void save_snapshot_requested();

  private:
    QLineEdit* loc_label_var_;
    QLineEdit* lat_var_;
    QLineEdit* lon_var_;
    StepField* rw_var_;
    StepField* rq_var_;
    StepField* mag_cfg_var_;
};

}  // namespace nimbrel
