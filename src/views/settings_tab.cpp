// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_tab.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "widgets/button_row.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/step_field.h"
#include "widgets/theme.h"

namespace nimbrel {

SettingsTab::SettingsTab(const SettingsFields& fields, QWidget* parent) : QFrame(parent) {
    QGridLayout* grid = page_grid(this);
    grid->setSpacing(16);  // 8 on each side of the gap between cards
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);  // spare height stays below the cards
    grid->addWidget(location_card(fields), 0, 0);
    grid->addWidget(refresh_card(fields), 0, 1);
    grid->addWidget(files_card(fields), 1, 0, 1, 2);
}

QFrame* SettingsTab::location_card(const SettingsFields& fields) {
    auto [location, location_body] = make_card(this, "Location / Target");
    auto* location_column = fill_with<QVBoxLayout>(location_body);
    location_column->addWidget(make_label("Location Label", location_body, "Card.TLabel"), 0,
                               Qt::AlignLeft);
    location_column->addSpacing(4);
    auto* label_row_frame = new QFrame(location_body);
    set_style_name(label_row_frame, "Card.TFrame");
    auto* label_row = fill_with<QHBoxLayout>(label_row_frame, 8);
    loc_label_var_ =
        make_entry(fields.location_label, 36, label_row_frame, "loc_label_var", "Location Label");
    connect(loc_label_var_, &QLineEdit::returnPressed, this, &SettingsTab::find_place_requested);
    auto* find_place = make_button("Find Place", label_row_frame, "TButton", "btn_find_place");
    connect(find_place, &QPushButton::clicked, this, &SettingsTab::find_place_requested);
    label_row->addWidget(loc_label_var_);
    label_row->addWidget(find_place);
    location_column->addWidget(label_row_frame, 0, Qt::AlignLeft);
    location_column->addSpacing(10);
    auto* coordinates = new QFrame(location_body);
    set_style_name(coordinates, "Card.TFrame");
    auto* coordinates_grid = fill_with<QGridLayout>(coordinates);
    coordinates_grid->setHorizontalSpacing(16);
    coordinates_grid->setVerticalSpacing(4);
    lat_var_ = make_entry(fields.lat, 14, coordinates, "lat_var", "Latitude");
    lon_var_ = make_entry(fields.lon, 14, coordinates, "lon_var", "Longitude");
    coordinates_grid->addWidget(make_label("Latitude", coordinates, "Card.TLabel"), 0, 0,
                                Qt::AlignLeft);
    coordinates_grid->addWidget(make_label("Longitude", coordinates, "Card.TLabel"), 0, 1,
                                Qt::AlignLeft);
    coordinates_grid->addWidget(lat_var_, 1, 0, Qt::AlignLeft);
    coordinates_grid->addWidget(lon_var_, 1, 1, Qt::AlignLeft);
    location_column->addWidget(coordinates, 0, Qt::AlignLeft);
    location_column->addSpacing(12);
    auto* apply_location =
        make_button("Apply Location", location_body, "Accent.TButton", "btn_apply_location");
    connect(apply_location, &QPushButton::clicked, this, &SettingsTab::apply_location_requested);
    location_column->addWidget(apply_location, 0, Qt::AlignLeft);
    location_column->addStretch(1);
    return location;
}

QFrame* SettingsTab::refresh_card(const SettingsFields& fields) {
    auto [refresh, refresh_body] = make_card(this, "Refresh / Behavior");
    auto* refresh_column = fill_with<QVBoxLayout>(refresh_body);
    using Shows = StepField::Shows;
    struct FieldRow {
        StepField** member;
        const char* caption;
        const char* name;
        StepRange range;
        const QString& text;
    };
    const FieldRow rows[] = {
        {&rw_var_,
         "Weather refresh (sec)",
         "rw_var",
         {15, 3600, 15, Shows::Whole},
         fields.refresh_weather_sec},
        {&rq_var_,
         "Quakes refresh (sec)",
         "rq_var",
         {30, 7200, 30, Shows::Whole},
         fields.refresh_quakes_sec},
        {&mag_cfg_var_, "Magnitude alert threshold", "mag_cfg_var", MAGNITUDE_STEPS,
         fields.mag_alert_threshold},
    };
    for (const FieldRow& entry : rows) {
        refresh_column->addWidget(make_label(entry.caption, refresh_body, "Card.TLabel"), 0,
                                  Qt::AlignLeft);
        auto* field =
            make_step_field(entry.range, 10, refresh_body, entry.name, entry.caption, entry.text);
        refresh_column->addSpacing(4);
        refresh_column->addWidget(field, 0, Qt::AlignLeft);
        refresh_column->addSpacing(10);
        *entry.member = field;
    }
    refresh_column->addWidget(nearby_fields(fields, refresh_body), 0, Qt::AlignLeft);
    refresh_column->addSpacing(10);
    // The boxes that take effect at once.
    struct BoxRow {
        const char* caption;
        const char* name;
        bool checked;
        void (SettingsTab::*toggled)(bool);
        QCheckBox** member;
    };
    const BoxRow boxes[] = {
        {"Desktop notifications", "notify_var", fields.desktop_notifications,
         &SettingsTab::notifications_toggled, nullptr},
        {"Play a sound with notifications", "sound_var", fields.notification_sound,
         &SettingsTab::sound_toggled, nullptr},
        {"Warn of strong wind ahead", "wind_ahead_var", fields.warn_wind_ahead,
         &SettingsTab::wind_ahead_toggled, nullptr},
        {"Keep running in the tray when the window is closed", "tray_var", fields.keep_in_tray,
         &SettingsTab::keep_in_tray_toggled, &tray_var_},
        {"Start with the desktop session", "autostart_var", fields.autostart,
         &SettingsTab::autostart_toggled, &autostart_var_},
    };
    // In a column of their own, so that a box not offered leaves no gap.
    auto* box_column = new QVBoxLayout;
    box_column->setContentsMargins(0, 0, 0, 0);
    box_column->setSpacing(4);
    for (const BoxRow& entry : boxes) {
        auto* box = new QCheckBox(entry.caption, refresh_body);
        box->setObjectName(entry.name);
        box->setChecked(entry.checked);
        connect(box, &QCheckBox::toggled, this, entry.toggled);
        box_column->addWidget(box, 0, Qt::AlignLeft);
        if (entry.member != nullptr) *entry.member = box;
    }
    refresh_column->addLayout(box_column);
    refresh_column->addSpacing(4);
    tray_var_->setVisible(false);
    autostart_var_->setVisible(fields.autostart_offered);
    refresh_column->addSpacing(6);
    auto* apply_settings =
        make_button("Apply Settings", refresh_body, "Accent.TButton", "btn_apply_settings");
    connect(apply_settings, &QPushButton::clicked, this, &SettingsTab::apply_settings_requested);
    refresh_column->addWidget(apply_settings, 0, Qt::AlignLeft);
    refresh_column->addStretch(1);
    return refresh;
}

QFrame* SettingsTab::files_card(const SettingsFields& fields) {
    auto [files, files_body] = make_card(this, "Files / Maintenance");
    auto* files_column = fill_with<QVBoxLayout>(files_body);
    files_column->addWidget(
        make_label("Config: " + fields.config_path, files_body, "Card.TLabel", "config_path"), 0,
        Qt::AlignLeft);
    files_column->addSpacing(6);
    files_column->addWidget(
        make_label("Log:    " + fields.log_path, files_body, "Card.TLabel", "log_path"), 0,
        Qt::AlignLeft);
    files_column->addSpacing(12);
    auto* buttons_frame = new QFrame(files_body);
    set_style_name(buttons_frame, "Card.TFrame");
    auto* buttons = fill_with<QHBoxLayout>(buttons_frame, 8);
    const ButtonEntry<SettingsTab> button_rows[] = {
        {"Open Config (JSON)", "btn_open_config", "TButton", &SettingsTab::open_config_requested},
        {"Open Data Folder", "btn_open_data_folder", "TButton",
         &SettingsTab::open_data_folder_requested},
        {"Save Snapshot (JSON)", "btn_save_snapshot", "Accent.TButton",
         &SettingsTab::save_snapshot_requested},
        {"About Nimbrel", "btn_about", "TButton", &SettingsTab::about_requested},
    };
    add_buttons(buttons, buttons_frame, this, button_rows);
    buttons->addStretch(1);
    files_column->addWidget(buttons_frame);
    return files;
}

QFrame* SettingsTab::nearby_fields(const SettingsFields& fields, QWidget* parent) {
    // The two fields of the nearby rule side by side, like the coordinates.
    auto* frame = new QFrame(parent);
    set_style_name(frame, "Card.TFrame");
    auto* grid = fill_with<QGridLayout>(frame);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    nearby_km_var_ =
        make_step_field({0, 20000, 50, StepField::Shows::Whole}, 10, frame, "nearby_km_var",
                        "Nearby Radius (km)", fields.nearby_radius_km);
    nearby_mag_var_ = make_step_field(MAGNITUDE_STEPS, 10, frame, "nearby_mag_var",
                                      "Nearby Min Magnitude", fields.nearby_min_mag);
    grid->addWidget(make_label("Nearby Radius (km)", frame, "Card.TLabel"), 0, 0, Qt::AlignLeft);
    grid->addWidget(make_label("Nearby Min Magnitude", frame, "Card.TLabel"), 0, 1, Qt::AlignLeft);
    grid->addWidget(nearby_km_var_, 1, 0, Qt::AlignLeft);
    grid->addWidget(nearby_mag_var_, 1, 1, Qt::AlignLeft);
    return frame;
}

QString SettingsTab::location_label_text() const {
    return loc_label_var_->text();
}

QString SettingsTab::lat_text() const {
    return lat_var_->text();
}

QString SettingsTab::lon_text() const {
    return lon_var_->text();
}

QString SettingsTab::refresh_weather_text() const {
    return rw_var_->text();
}

QString SettingsTab::refresh_quakes_text() const {
    return rq_var_->text();
}

QString SettingsTab::threshold_text() const {
    return mag_cfg_var_->text();
}

void SettingsTab::set_threshold_text(const QString& text) {
    mag_cfg_var_->set_text(text);
}

QString SettingsTab::nearby_radius_text() const {
    return nearby_km_var_->text();
}

QString SettingsTab::nearby_min_mag_text() const {
    return nearby_mag_var_->text();
}

void SettingsTab::set_location_fields(const QString& label, const QString& lat,
                                      const QString& lon) {
    loc_label_var_->setText(label);
    lat_var_->setText(lat);
    lon_var_->setText(lon);
}

void SettingsTab::set_tray_offered(bool offered) {
    tray_var_->setVisible(offered);
}

void SettingsTab::set_autostart_checked(bool checked) {
    const QSignalBlocker quiet(autostart_var_);
    autostart_var_->setChecked(checked);
}

}  // namespace nimbrel
