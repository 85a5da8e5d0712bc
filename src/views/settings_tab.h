// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/places/places.h"
#include "foundation/settings/settings.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace nimbrel {

// What the Settings tab shows beside the settings themselves.
struct SettingsPlaces {
    // Whether the desktop session's autostart entry is there, and whether this system has one.
    bool autostart = false;
    bool autostart_offered = false;
    QString config_path{};
    QString log_path{};
    QString archive_path{};
    // The channels' kept secrets, masked ("••••1234"); empty when none is kept.
    QString ntfy_token_masked{};
    QString hook_secret_masked{};
};

// The Settings tab: location, refresh intervals and threshold, the alerts' boxes, and the data
// folder's files, in cards that the page scrolls through when the window is too small for them.
// A field is known by its setting's key (setting_table()); fields hold free text, read only when
// an Apply button is pressed, while the boxes take effect at once.
class SettingsTab : public QFrame {
    Q_OBJECT

  public:
    SettingsTab(const Settings& settings, const SettingsPlaces& places, QWidget* parent = nullptr);

    // The text of the field of a setting (a text field, a step field or a choice).
    QString field_text(std::string_view key) const;
    // Shows the threshold, unless its field holds that number already.
    void show_threshold(double magnitude);
    // Fills the location's three fields, as a place chosen by name does; nothing is applied.
    void set_location_fields(const QString& label, const QString& lat, const QString& lon);
    // The tray box is offered only while there is a tray to keep the program in.
    void set_tray_offered(bool offered);
    // The watched place's name, where a caption names it.
    void show_place_label(const QString& label);
    // Sets the autostart box without telling of it.
    void set_autostart_checked(bool checked);
    // The places beside the watched one, in the list of the Places card; the row chosen stays
    // on the same place where it can.
    void show_places(const std::vector<SavedPlace>& places);
    // The row chosen in that list; none when nothing is.
    std::optional<int> chosen_place() const;
    void choose_place(int row);
    // The fields of the place to add, as typed or as Find filled them; emptied once added.
    struct NewPlace {
        QString label, lat, lon;
    };
    NewPlace new_place() const;
    void set_new_place(const NewPlace& place);
    // The archive's size on the disk; none while it is not known.
    void show_archive_size(std::optional<std::uint64_t> bytes);
    // The places a mute can name (the watched one first), and what is muted, a row each.
    void show_mute_places(const QStringList& places);
    // The secret typed for the channel (the hook's, else ntfy's), and its field emptied once it
    // is kept, showing the kept one masked.
    QString secret_typed(bool hook) const;
    void forget_typed_secret(bool hook, const QString& masked);
    void show_mutes(const QStringList& rows);

  signals:
    void apply_location_requested();
    void apply_settings_requested();
    void open_config_requested();
    void open_data_folder_requested();
    void save_snapshot_requested();
    void about_requested();
    // "Find Place", or Return in the location label field.
    void find_place_requested();
    // A box of a setting that takes effect at once (its key).
    void setting_toggled(std::string_view key, bool on);
    // A choice of a setting that takes effect at once (its key and the text chosen).
    void setting_chosen(std::string_view key, const QString& value);
    void autostart_toggled(bool on);
    // The level of shaking that raises the alert (0: off), chosen; it takes effect at once.
    void shaking_level_chosen(int level);
    // The Places card's buttons: "Find" looks up the name typed for the place to add, "Add"
    // takes that place's own fields (never the Location card's); the others act on the row
    // chosen.
    void place_find_requested();
    void place_add_requested();
    void place_remove_requested(int row);
    void place_move_requested(int row, int step);
    void place_watch_requested(int row);
    // "Keep the archive for" chosen, in days (0: always); it takes effect at once.
    void archive_keep_chosen(int days);
    // "Clear Archive": the caller asks first.
    void clear_archive_requested();
    // "Apply" beside the alert server's address (or Return in it): the caller checks it.
    void apply_alert_server_requested();
    // "Apply" beside the quiet hours' times (or Return in one): the caller checks them.
    void apply_quiet_requested();
    // "Mute": the place chosen and the index of the kind in MUTE_CHOICES; "Unmute": the row.
    void mute_requested(const QString& place, int choice);
    void unmute_requested(int row);
    // The channels' "Apply" and "Send Test".
    void apply_ntfy_requested();
    void test_ntfy_requested();
    void apply_hook_requested();
    void test_hook_requested();

  private:
    // The cards, each built from the settings; their places are in the table of cards.
    QFrame* location_card(const Settings& settings, const SettingsPlaces& places);
    QFrame* refresh_card(const Settings& settings, const SettingsPlaces& places);
    QFrame* files_card(const Settings& settings, const SettingsPlaces& places);
    QFrame* warnings_card(const Settings& settings, const SettingsPlaces& places);
    QFrame* units_card(const Settings& settings, const SettingsPlaces& places);
    QFrame* places_card(const Settings& settings, const SettingsPlaces& places);
    QFrame* archive_card(const Settings& settings, const SettingsPlaces& places);
    QFrame* nearby_fields(const Settings& settings, QWidget* parent);
    QFrame* quiet_fields(const Settings& settings, QWidget* parent);
    QFrame* mutes_card(const Settings& settings, const SettingsPlaces& places);
    QFrame* channels_card(const Settings& settings, const SettingsPlaces& places);
    struct ChannelRow;
    void add_channel_row(QGridLayout* grid, QWidget* body, const Settings& settings,
                         const ChannelRow& row, int r);
    QFrame* shaking_choice(const Settings& settings, QWidget* parent);
    // An Apply button at the end of a card's column, telling `requested` when clicked.
    void add_apply_button(QVBoxLayout* column, const char* caption, const char* name,
                          void (SettingsTab::*requested)());
    // Registers the field that shows and takes a setting.
    void add_field(std::string_view key, QWidget* field);

    std::map<std::string_view, QWidget*> fields_;
    QCheckBox* tray_var_ = nullptr;
    QCheckBox* autostart_var_ = nullptr;
    QLabel* shaking_caption_ = nullptr;
    // The buttons of the places' list enabled as they can act: a row chosen, room for one more.
    void enable_place_buttons();
    QFrame* new_place_row(QWidget* parent);

    QListWidget* places_list_ = nullptr;
    QPushButton* place_add_ = nullptr;
    QLabel* places_full_ = nullptr;
    QLineEdit* new_label_ = nullptr;
    QLineEdit* new_lat_ = nullptr;
    QLineEdit* new_lon_ = nullptr;
    // Remove, Up, Down and "Watch this place", in that order.
    std::vector<QPushButton*> row_buttons_;
    QLabel* archive_size_ = nullptr;
    QComboBox* mute_place_ = nullptr;
    QListWidget* mutes_list_ = nullptr;
    QPushButton* unmute_ = nullptr;
};

}  // namespace nimbrel
