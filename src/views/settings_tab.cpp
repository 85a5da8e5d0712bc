// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings_tab.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <functional>
#include <span>

#include "foundation/alerts/alert_gate.h"
#include "foundation/alerts/alert_rules.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/number_text.h"
#include "widgets/button_row.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"
#include "widgets/style_sheet.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

// The text a setting's field shows when the tab is built.
QString text_of(const Settings& settings, std::string_view key) {
    // The key has to be one that setting_row knows; the same keys name the fields in fields_ and
    // in the signals, so one spelling serves throughout.
    return qtext(setting_text(settings, setting_row(key)));
}

}  // namespace

// Builds every card once, from the settings as they are at the start. The builders also fill
// fields_ and the widget pointers that the other methods use without a test, so each card has to
// be built even if it were not seen. They set a control's value before connecting it, so that
// building the tab does not look like the user changing a setting.
SettingsTab::SettingsTab(const Settings& settings, const SettingsPlaces& places, QWidget* parent)
    : QFrame(parent) {
    QGridLayout* grid = page_grid(this, PageScrolls::Yes);
    grid->setSpacing(16);  // 8 on each side of the gap between cards
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // A new card is one entry here: its builder and its place in the grid.
    struct CardEntry {
        // All builders share this signature so that one loop can call them; a card that needs
        // neither the settings nor the places leaves the parameters unnamed.
        QFrame* (SettingsTab::*build)(const Settings&, const SettingsPlaces&);
        int row, column, row_span, column_span;
    };
    // The numbers are row, column, row span and column span. The refresh card spans rows 0 and 1
    // of the right column, beside the location and places cards; a new card must not overlap a
    // cell already taken.
    const CardEntry cards[] = {
        {&SettingsTab::location_card, 0, 0, 1, 1}, {&SettingsTab::places_card, 1, 0, 1, 1},
        {&SettingsTab::refresh_card, 0, 1, 2, 1},  {&SettingsTab::files_card, 2, 0, 1, 2},
        {&SettingsTab::warnings_card, 3, 0, 1, 1}, {&SettingsTab::units_card, 3, 1, 1, 1},
        {&SettingsTab::archive_card, 4, 0, 1, 2},  {&SettingsTab::mutes_card, 5, 0, 1, 2},
        {&SettingsTab::channels_card, 6, 0, 1, 2},
    };
    int rows = 0;
    for (const CardEntry& card : cards) {
        grid->addWidget((this->*card.build)(settings, places), card.row, card.column, card.row_span,
                        card.column_span);
        // Finds the first row below all cards. The channels card in row 6 with a span of 1 gives
        // 7, an empty row, which then takes the spare height.
        rows = std::max(rows, card.row + card.row_span);
    }
    grid->setRowStretch(rows, 1);  // spare height stays below the cards
}

// Registers a field under the key as the settings table holds it, not as the caller passed it. A
// second field under the same key would replace the first, so each setting has one field here.
// Only line edits, drop-downs and step fields belong here, as field_text knows no others.
void SettingsTab::add_field(std::string_view key, QWidget* field) {
    fields_[setting_row(key).key] = field;
}

// at() throws for a setting without a registered field, such as one shown as a check box. A
// drop-down gives the words it shows, which for units differ from the stored name that
// setting_chosen carries.
QString SettingsTab::field_text(std::string_view key) const {
    QWidget* field = fields_.at(setting_row(key).key);
    if (auto* entry = qobject_cast<QLineEdit*>(field)) return entry->text();
    if (auto* choice = qobject_cast<QComboBox*>(field)) return choice->currentText();
    return static_cast<StepField*>(field)->text();
}

// The fields here emit nothing while being typed in. Their texts are read with field_text once a
// button, or Return in the label, has emitted its signal.
QFrame* SettingsTab::location_card(const Settings& settings, const SettingsPlaces&) {
    auto [location, location_body] = make_card(this, "Location / Target");
    auto* location_column = fill_with<QVBoxLayout>(location_body);
    location_column->addWidget(make_label("Location Label", location_body, "Card.TLabel"), 0,
                               Qt::AlignLeft);
    location_column->addSpacing(4);
    auto* label_row_frame = new QFrame(location_body);
    set_style_name(label_row_frame, "Card.TFrame");
    auto* label_row = fill_with<QHBoxLayout>(label_row_frame, 8);
    auto* loc_label_var = make_entry(text_of(settings, "location_label"), 36, label_row_frame,
                                     "loc_label_var", "Location Label");
    add_field("location_label", loc_label_var);
    // Return in the label looks the place up, exactly as the button beside it does, and does not
    // apply the location.
    connect(loc_label_var, &QLineEdit::returnPressed, this, &SettingsTab::find_place_requested);
    auto* find_place = make_button("Find Place", label_row_frame, "TButton", "btn_find_place");
    connect(find_place, &QPushButton::clicked, this, &SettingsTab::find_place_requested);
    label_row->addWidget(loc_label_var);
    label_row->addWidget(find_place);
    location_column->addWidget(label_row_frame, 0, Qt::AlignLeft);
    location_column->addSpacing(10);
    auto* coordinates = new QFrame(location_body);
    set_style_name(coordinates, "Card.TFrame");
    // Captions stand in row 0 and fields in row 1, so that the two columns line up whatever the
    // widths of their texts.
    auto* coordinates_grid = fill_with<QGridLayout>(coordinates);
    coordinates_grid->setHorizontalSpacing(16);
    coordinates_grid->setVerticalSpacing(4);
    auto* lat_var = make_entry(text_of(settings, "lat"), 14, coordinates, "lat_var", "Latitude");
    auto* lon_var = make_entry(text_of(settings, "lon"), 14, coordinates, "lon_var", "Longitude");
    add_field("lat", lat_var);
    add_field("lon", lon_var);
    coordinates_grid->addWidget(make_label("Latitude", coordinates, "Card.TLabel"), 0, 0,
                                Qt::AlignLeft);
    coordinates_grid->addWidget(make_label("Longitude", coordinates, "Card.TLabel"), 0, 1,
                                Qt::AlignLeft);
    coordinates_grid->addWidget(lat_var, 1, 0, Qt::AlignLeft);
    coordinates_grid->addWidget(lon_var, 1, 1, Qt::AlignLeft);
    location_column->addWidget(coordinates, 0, Qt::AlignLeft);
    location_column->addSpacing(12);
    add_apply_button(location_column, "Apply Location", "btn_apply_location",
                     &SettingsTab::apply_location_requested);
    return location;
}

// Ends a card's column with its main button. The stretch added after it pushes everything above to
// the top, so this must be the last call for that column. The column must already belong to a
// widget, since that widget becomes the button's parent.
void SettingsTab::add_apply_button(QVBoxLayout* column, const char* caption, const char* name,
                                   void (SettingsTab::*requested)()) {
    auto* button = make_button(caption, column->parentWidget(), "Accent.TButton", name);
    connect(button, &QPushButton::clicked, this, requested);
    column->addWidget(button, 0, Qt::AlignLeft);
    column->addStretch(1);
}

// Mixes two kinds of control. The number fields wait for "Apply Settings" and are read through
// field_text; the check boxes and the shaking level emit their own signal the moment they change.
// A new control has to follow one way or the other, or its value goes nowhere.
QFrame* SettingsTab::refresh_card(const Settings& settings, const SettingsPlaces& places) {
    auto [refresh, refresh_body] = make_card(this, "Refresh / Behavior");
    auto* refresh_column = fill_with<QVBoxLayout>(refresh_body);
    using Shows = StepField::Shows;
    struct FieldRow {
        const char* key;
        const char* caption;
        const char* name;
        StepRange range;
    };
    // The key leads to both the starting text and the registration in fields_. The caption serves
    // as the visible label and as the field's accessible name.
    const FieldRow rows[] = {
        {"refresh_weather_sec", "Weather refresh (sec)", "rw_var", {15, 3600, 15, Shows::Whole}},
        {"refresh_quakes_sec", "Quakes refresh (sec)", "rq_var", {30, 7200, 30, Shows::Whole}},
        {"mag_alert_threshold", "Magnitude alert threshold", "mag_cfg_var", MAGNITUDE_STEPS},
    };
    for (const FieldRow& entry : rows) {
        refresh_column->addWidget(make_label(entry.caption, refresh_body, "Card.TLabel"), 0,
                                  Qt::AlignLeft);
        auto* field = make_step_field(entry.range, 10, refresh_body, entry.name, entry.caption,
                                      text_of(settings, entry.key));
        add_field(entry.key, field);
        refresh_column->addSpacing(4);
        refresh_column->addWidget(field, 0, Qt::AlignLeft);
        refresh_column->addSpacing(10);
    }
    refresh_column->addWidget(nearby_fields(settings, refresh_body), 0, Qt::AlignLeft);
    refresh_column->addSpacing(10);
    refresh_column->addWidget(shaking_choice(settings, refresh_body), 0, Qt::AlignLeft);
    refresh_column->addSpacing(10);
    // The boxes that take effect at once: a setting's (by its key), or the autostart entry.
    struct BoxRow {
        const char* key;  // none: the autostart entry
        const char* caption;
        const char* name;
        QCheckBox** member;
    };
    const BoxRow boxes[] = {
        {"desktop_notifications", "Desktop notifications", "notify_var", nullptr},
        {"notification_sound", "Play a sound with notifications", "sound_var", nullptr},
        {"warn_wind_ahead", "Warn of strong wind ahead", "wind_ahead_var", nullptr},
        {"keep_in_tray", "Keep running in the tray when the window is closed", "tray_var",
         &tray_var_},
        {nullptr, "Start with the desktop session", "autostart_var", &autostart_var_},
    };
    // In a column of their own, so that a box not offered leaves no gap.
    auto* box_column = new QVBoxLayout;
    box_column->setContentsMargins(0, 0, 0, 0);
    box_column->setSpacing(4);
    for (const BoxRow& entry : boxes) {
        auto* box = new QCheckBox(entry.caption, refresh_body);
        box->setObjectName(entry.name);
        if (entry.key != nullptr) {
            const SettingRow& row = setting_row(entry.key);
            // The settings row points to its member of Settings, and std::get throws unless that
            // member is a bool, so a key listed among these boxes must name a yes-or-no setting.
            box->setChecked(settings.*std::get<bool Settings::*>(row.field));
            // The key is copied into the handler because the loop's entry belongs to a local array
            // that is gone when the box is clicked.
            connect(box, &QCheckBox::toggled, this,
                    [this, key = row.key](bool on) { emit setting_toggled(key, on); });
        } else {
            // Autostart is not read from the settings: its state and whether it can be offered
            // come with the places, and its change goes out by a signal of its own.
            box->setChecked(places.autostart);
            connect(box, &QCheckBox::toggled, this, &SettingsTab::autostart_toggled);
        }
        box_column->addWidget(box, 0, Qt::AlignLeft);
        // Only the boxes that other methods reach later are remembered: set_tray_offered shows or
        // hides one, set_autostart_checked sets the other.
        if (entry.member != nullptr) *entry.member = box;
    }
    refresh_column->addLayout(box_column);
    refresh_column->addSpacing(4);
    refresh_column->addWidget(quiet_fields(settings, refresh_body), 0, Qt::AlignLeft);
    refresh_column->addSpacing(4);
    // The tray box stays hidden until set_tray_offered says there is a tray. This has to follow
    // the loop, which is what fills both pointers.
    tray_var_->setVisible(false);
    autostart_var_->setVisible(places.autostart_offered);
    refresh_column->addSpacing(6);
    add_apply_button(refresh_column, "Apply Settings", "btn_apply_settings",
                     &SettingsTab::apply_settings_requested);
    return refresh;
}

// Shows where the files are and offers buttons that only emit signals. The paths are written once,
// when the tab is built.
QFrame* SettingsTab::files_card(const Settings&, const SettingsPlaces& places) {
    auto [files, files_body] = make_card(this, "Files / Maintenance");
    auto* files_column = fill_with<QVBoxLayout>(files_body);
    files_column->addWidget(
        make_label("Config: " + places.config_path, files_body, "Card.TLabel", "config_path"), 0,
        Qt::AlignLeft);
    files_column->addSpacing(6);
    files_column->addWidget(
        make_label("Log:    " + places.log_path, files_body, "Card.TLabel", "log_path"), 0,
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

// The length of keeping takes effect when picked, without an "Apply". The size is not known while
// building and comes later through show_archive_size.
QFrame* SettingsTab::archive_card(const Settings& settings, const SettingsPlaces& places) {
    auto [card, body] = make_card(this, "Archive");
    auto* column = fill_with<QVBoxLayout>(body, 6);
    auto* note = make_label(
        "Every reading, forecast, warning and earthquake seen is kept here, for the start to show "
        "what was last known and for looking back.",
        body, "Card.TLabel", "archive_note");
    set_own_color(note, C_MUTED);
    column->addWidget(note, 0, Qt::AlignLeft);
    column->addWidget(
        make_label("Archive: " + places.archive_path, body, "Card.TLabel", "archive_path"), 0,
        Qt::AlignLeft);
    auto* row_frame = new QFrame(body);
    set_style_name(row_frame, "Card.TFrame");
    auto* row = fill_with<QHBoxLayout>(row_frame, 8);
    QLabel* keep_caption = make_label("Keep the archive for", row_frame, "Card.TLabel");
    row->addWidget(keep_caption);
    QStringList shown;
    // A stored number of days that matches none of the choices leaves this at 0, so the first
    // choice is shown.
    int current = 0;
    for (const KeepChoice& choice : ARCHIVE_KEEP_CHOICES) {
        // The size is taken before the caption is appended, so it is the index the caption is
        // about to get: if the third choice matches, the list holds two captions and current
        // becomes 2.
        if (choice.days == settings.archive_keep_days) current = static_cast<int>(shown.size());
        shown << choice.shown;
    }
    auto* keep = make_choice(shown, row_frame, "archive_keep_var", "Keep the archive for");
    keep->setCurrentIndex(current);
    keep_caption->setBuddy(keep);
    add_field("archive_keep_days", keep);
    // The index picked is used directly in ARCHIVE_KEEP_CHOICES, so the list must hold one entry
    // for each choice, in the same order. Being connected to activated, it answers the user's pick
    // and not the preset above.
    connect(keep, &QComboBox::activated, this, [this](int index) {
        emit archive_keep_chosen(static_cast<int>(ARCHIVE_KEEP_CHOICES[index].days));
    });
    row->addWidget(keep);
    row->addSpacing(16);
    archive_size_ = make_label("Size: --", row_frame, "Card.TLabel", "archive_size");
    row->addWidget(archive_size_);
    row->addSpacing(16);
    const ButtonEntry<SettingsTab> clear[] = {
        {"Clear Archive", "btn_clear_archive", "Danger.TButton",
         &SettingsTab::clear_archive_requested},
    };
    add_buttons(row, row_frame, this, clear);
    row->addStretch(1);
    column->addWidget(row_frame);
    return card;
}

// The upper row adds a mute and the list below removes one. Neither changes the list itself: both
// only ask by signal, and the new state comes back through show_mutes.
QFrame* SettingsTab::mutes_card(const Settings&, const SettingsPlaces&) {
    auto [card, body] = make_card(this, "Muted Alerts");
    auto* column = fill_with<QVBoxLayout>(body, 8);
    auto* row_frame = new QFrame(body);
    set_style_name(row_frame, "Card.TFrame");
    auto* row = fill_with<QHBoxLayout>(row_frame, 8);
    QStringList kinds;
    for (const MuteChoice& choice : MUTE_CHOICES) kinds << choice.shown;
    QLabel* mute_caption = make_label("Mute", row_frame, "Card.TLabel");
    auto* kind = make_choice(kinds, row_frame, "mute_kind_var", "Mute");
    mute_caption->setBuddy(kind);
    QLabel* at_caption = make_label("at", row_frame, "Card.TLabel");
    // Empty until show_mute_places names the places.
    mute_place_ = make_choice({}, row_frame, "mute_place_var", "Mute at");
    at_caption->setBuddy(mute_place_);
    for (QWidget* w : std::initializer_list<QWidget*>{mute_caption, kind, at_caption, mute_place_})
        row->addWidget(w);
    auto* mute = make_button("Mute", row_frame, "TButton", "btn_mute");
    // The place is passed by its text and the kind by its index in MUTE_CHOICES. While there is no
    // place to choose, the index is -1 and the click does nothing.
    connect(mute, &QPushButton::clicked, this, [this, kind] {
        if (mute_place_->currentIndex() >= 0)
            emit mute_requested(mute_place_->currentText(), kind->currentIndex());
    });
    row->addWidget(mute);
    row->addStretch(1);
    column->addWidget(row_frame);
    auto* list_frame = new QFrame(body);
    set_style_name(list_frame, "Card.TFrame");
    auto* list_row = fill_with<QHBoxLayout>(list_frame, 8);
    mutes_list_ = new QListWidget(list_frame);
    mutes_list_->setObjectName("mutes_list");
    mutes_list_->setAccessibleName("Muted alerts");
    mutes_list_->setMinimumWidth(chars_width(mutes_list_, 36));
    // Room for four rows plus the frame above and below: with rows of 24 pixels and a frame of 1
    // that is 98. Longer lists scroll.
    mutes_list_->setFixedHeight(table_row_height() * 4 + 2 * mutes_list_->frameWidth());
    list_row->addWidget(mutes_list_, 0, Qt::AlignTop);
    unmute_ = make_button("Unmute", list_frame, "TButton", "btn_unmute");
    unmute_->setEnabled(false);
    // Follows the current row, which becomes -1 when there is none.
    connect(mutes_list_, &QListWidget::currentRowChanged, this,
            [this](int r) { unmute_->setEnabled(r >= 0); });
    connect(unmute_, &QPushButton::clicked, this, [this] {
        // The number sent is the row's position in the list last given to show_mutes, so the
        // receiver has to keep its mutes in that same order.
        if (mutes_list_->currentRow() >= 0) emit unmute_requested(mutes_list_->currentRow());
    });
    list_row->addWidget(unmute_, 0, Qt::AlignTop);
    list_row->addStretch(1);
    column->addWidget(list_frame);
    return card;
}

// One row of the Phone and Web Hook card.
struct SettingsTab::ChannelRow {
    // The setting that turns the channel on or off, which must be a bool for add_channel_row to
    // read it.
    const char* box_key;
    const char* caption;
    const char* box_name;
    std::array<const char*, 2> keys;  // the address, the topic (none for the hook)
    std::array<const char*, 2> names;
    // Used twice for each field: as its accessible name and as the hint shown while it is empty.
    std::array<const char*, 2> captions;
    // secret_typed and forget_typed_secret find the field again by this name, so the names in
    // those two methods must match.
    const char* secret_name;
    const char* secret_caption;
    // Points into the places given to the constructor and is read only while the row is being
    // built.
    const QString* masked;
    const char* apply_name;
    const char* test_name;
    void (SettingsTab::*apply)();
    void (SettingsTab::*test)();
};

// Both channels share one grid, so their boxes, fields and buttons line up in columns. What
// differs between them is in the table of rows alone; add_channel_row treats them alike.
QFrame* SettingsTab::channels_card(const Settings& settings, const SettingsPlaces& places) {
    auto [card, body] = make_card(this, "Phone and Web Hook");
    auto* grid = fill_with<QGridLayout>(body);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // The hook has an address but no topic, which the null second entries say; add_channel_row
    // skips that cell.
    const ChannelRow rows[] = {
        {"ntfy_on",
         "ntfy",
         "ntfy_on_var",
         {"ntfy_server", "ntfy_topic"},
         {"ntfy_server_var", "ntfy_topic_var"},
         {"ntfy server", "ntfy topic"},
         "ntfy_token_var",
         "ntfy access token",
         &places.ntfy_token_masked,
         "btn_apply_ntfy",
         "btn_test_ntfy",
         &SettingsTab::apply_ntfy_requested,
         &SettingsTab::test_ntfy_requested},
        {"hook_on",
         "Web hook",
         "hook_on_var",
         {"hook_url", nullptr},
         {"hook_url_var", nullptr},
         {"Web hook address", nullptr},
         "hook_secret_var",
         "Web hook secret",
         &places.hook_secret_masked,
         "btn_apply_hook",
         "btn_test_hook",
         &SettingsTab::apply_hook_requested,
         &SettingsTab::test_hook_requested},
    };
    int r = 0;
    for (const ChannelRow& row : rows) add_channel_row(grid, body, settings, row, r++);
    // Columns 0 to 4 hold the box, the two fields, the secret and the buttons, so the spare width
    // goes to the empty column 5 and the controls stay at the left.
    grid->setColumnStretch(5, 1);
    return card;
}

void SettingsTab::add_channel_row(QGridLayout* grid, QWidget* body, const Settings& settings,
                                  const ChannelRow& row, int r) {
    // On or off at once; the fields taken by the row's "Apply".
    auto* box = new QCheckBox(row.caption, body);
    box->setObjectName(row.box_name);
    const SettingRow& on = setting_row(row.box_key);
    box->setChecked(settings.*std::get<bool Settings::*>(on.field));
    // The handler takes a copy of the key, since it runs long after this call has returned.
    connect(box, &QCheckBox::toggled, this,
            [this, key = on.key](bool checked) { emit setting_toggled(key, checked); });
    grid->addWidget(box, r, 0);
    int column = 1;
    // The column advances even when a key is skipped. So the hook, with its address in column 1
    // and nothing in 2, still gets its secret in column 3, right below that of ntfy.
    for (std::size_t i = 0; i < row.keys.size(); ++i, ++column) {
        if (row.keys[i] == nullptr) continue;
        // The first field holds an address and gets 24 characters, the second a topic and gets 14.
        auto* field = make_entry(text_of(settings, row.keys[i]), i == 0 ? 24 : 14, body,
                                 row.names[i], row.captions[i]);
        field->setPlaceholderText(row.captions[i]);
        add_field(row.keys[i], field);
        grid->addWidget(field, r, column);
    }
    // Starts empty and is left out of fields_, so a secret is not among the texts that field_text
    // gives; secret_typed is the way to read it.
    auto* secret = make_entry("", 14, body, row.secret_name, row.secret_caption);
    // What is typed appears as dots, not as characters.
    secret->setEchoMode(QLineEdit::Password);
    // The secret kept is never shown: only its last four, as a hint of which it is.
    secret->setPlaceholderText(row.masked->isEmpty() ? QString(row.secret_caption) : *row.masked);
    grid->addWidget(secret, r, column++);
    const ButtonEntry<SettingsTab> buttons[] = {
        {"Apply", row.apply_name, "TButton", row.apply},
        {"Send Test", row.test_name, "TButton", row.test},
    };
    auto* button_row = new QHBoxLayout;
    add_buttons(button_row, body, this, buttons, 8);
    grid->addLayout(button_row, r, column);
}

// Returns what was typed since the field was last emptied. The hint with the masked secret is a
// placeholder and not part of the text, so an untouched field gives an empty string. The two names
// must equal the secret_name entries in channels_card, as findChild gives null for a name that no
// field has.
QString SettingsTab::secret_typed(bool hook) const {
    return findChild<QLineEdit*>(hook ? "hook_secret_var" : "ntfy_token_var")->text();
}

void SettingsTab::forget_typed_secret(bool hook, const QString& masked) {
    auto* field = findChild<QLineEdit*>(hook ? "hook_secret_var" : "ntfy_token_var");
    // Takes the typed secret out of the field. A placeholder shows only while its field is empty,
    // so this also brings the masked hint into view.
    field->clear();
    if (!masked.isEmpty()) field->setPlaceholderText(masked);
}

// Replaces the places a mute can be set at and keeps the one chosen. It is found again by its
// text, because places may have been added, removed or moved and its old index may now be
// another's.
void SettingsTab::show_mute_places(const QStringList& places) {
    const QString chosen = mute_place_->currentText();
    // Keeps the passing states of the refill, empty and then first entry, from being reported as
    // choices.
    const QSignalBlocker quiet(mute_place_);
    mute_place_->clear();
    mute_place_->addItems(places);
    // indexOf gives -1 for a place that has gone, which max turns into 0, the first one. If there
    // are no places at all, the list stays without a current entry and "Mute" does nothing.
    mute_place_->setCurrentIndex(std::max(0, static_cast<int>(places.indexOf(chosen))));
}

// Unlike show_places, this does not restore the chosen row. The button is disabled along with it,
// so that a second click cannot unmute whichever alert has moved into that row.
void SettingsTab::show_mutes(const QStringList& rows) {
    mutes_list_->clear();
    mutes_list_->addItems(rows);
    unmute_->setEnabled(false);
}

// None means the size is not known and shows dashes; an archive of zero bytes is a known size and
// is written as one.
void SettingsTab::show_archive_size(std::optional<std::uint64_t> bytes) {
    archive_size_->setText(bytes ? qtext("Size: " + size_text(*bytes)) : QString("Size: --"));
}

// The level and the boxes take effect as soon as they change, while the alert server waits for its
// own "Apply" or Return, so a half-typed address is not used.
QFrame* SettingsTab::warnings_card(const Settings& settings, const SettingsPlaces&) {
    auto [card, body] = make_card(this, "Official Warnings / Air");
    auto* column = fill_with<QVBoxLayout>(body, 4);
    // These words are both what is shown and what is sent as the setting's value, so rewording one
    // would change what is stored and make older stored words fall back to the default.
    const QStringList levels = {"Extreme", "Severe", "Moderate", "Minor"};
    QLabel* level_caption = make_label("Notify of warnings from", body, "Card.TLabel");
    column->addWidget(level_caption, 0, Qt::AlignLeft);
    auto* level = make_choice(levels, body, "warn_level_var", "Notify of warnings from");
    level_caption->setBuddy(level);
    // A stored word that names no level shows, and counts as, the default.
    const QString stored = qtext(settings.warnings_notify_from);
    level->setCurrentText(levels.contains(stored) ? stored : DEFAULT_WARNINGS_NOTIFY_FROM);
    add_field("warnings_notify_from", level);
    // Connected after the stored level is set, so that presetting the list does not send the
    // setting back. From here on a change made by code would be reported as well as one by the
    // user.
    connect(level, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { emit setting_chosen("warnings_notify_from", text); });
    column->addWidget(level, 0, Qt::AlignLeft);
    column->addSpacing(8);
    auto* air = new QCheckBox("Warn of unhealthy air and strong sun ahead", body);
    air->setObjectName("warn_air_var");
    air->setChecked(settings.warn_air);
    connect(air, &QCheckBox::toggled, this,
            [this](bool on) { emit setting_toggled("warn_air", on); });
    column->addWidget(air, 0, Qt::AlignLeft);
    column->addSpacing(8);
    // Outside the weather service's country the warnings come from the public alert server.
    QLabel* server_caption = make_label("Alert server", body, "Card.TLabel");
    column->addWidget(server_caption, 0, Qt::AlignLeft);
    auto* server_row_frame = new QFrame(body);
    set_style_name(server_row_frame, "Card.TFrame");
    auto* server_row = fill_with<QHBoxLayout>(server_row_frame, 8);
    // Registered under its key, so the receiver of apply_alert_server_requested reads the address
    // through field_text.
    auto* server = make_entry(text_of(settings, "alert_server"), 30, server_row_frame,
                              "alert_server_var", "Alert server");
    server_caption->setBuddy(server);
    add_field("alert_server", server);
    connect(server, &QLineEdit::returnPressed, this, &SettingsTab::apply_alert_server_requested);
    server_row->addWidget(server);
    const ButtonEntry<SettingsTab> apply[] = {
        {"Apply", "btn_apply_alert_server", "TButton", &SettingsTab::apply_alert_server_requested},
    };
    add_buttons(server_row, server_row_frame, this, apply);
    column->addWidget(server_row_frame, 0, Qt::AlignLeft);
    auto* both = new QCheckBox("Warnings from both sources", body);
    both->setObjectName("warnings_both_sources_var");
    both->setToolTip("Ask the alert server for places in the US too, beside the weather service");
    // Set before the connection below, as with the other boxes, so that showing the stored state
    // is not taken for a change.
    both->setChecked(settings.warnings_both_sources);
    connect(both, &QCheckBox::toggled, this,
            [this](bool on) { emit setting_toggled("warnings_both_sources", on); });
    column->addWidget(both, 0, Qt::AlignLeft);
    column->addStretch(1);
    return card;
}

namespace {

// A drop-down of one kind of unit: each offered by its words, known by its stored name.
template <typename Unit>
QComboBox* unit_choice(std::span<const UnitChoice<Unit>> units, const std::string& stored,
                       QWidget* parent, const char* name, const QString& caption) {
    auto* choice = make_choice({}, parent, name, caption);
    // Each entry carries its stored name as item data. That name is what findData looks for here
    // and what units_card sends, so the visible words can be changed without touching stored
    // settings.
    for (const UnitChoice<Unit>& unit : units)
        choice->addItem(qtext(unit.shown), qtext(unit.stored));
    // A stored name of no unit shows, and counts as, the default (the first).
    choice->setCurrentIndex(std::max(0, choice->findData(qtext(stored))));
    return choice;
}

}  // namespace

// Each unit takes effect when it is picked. The lists come from unit_choice with the stored unit
// already selected, and only then does the loop connect them, so building the card reports no
// change.
QFrame* SettingsTab::units_card(const Settings& settings, const SettingsPlaces&) {
    auto [card, body] = make_card(this, "Units");
    auto* grid = fill_with<QGridLayout>(body);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    struct UnitRow {
        const char* key;
        const char* caption;
        const char* name;
        QComboBox* choice;
    };
    // The name is given twice in each entry, but the loop reads only the key, the caption and the
    // drop-down; the object name is set by the call to unit_choice.
    const UnitRow rows[] = {
        {"temperature_unit", "Temperature", "unit_temperature_var",
         unit_choice(temperature_units(), settings.temperature_unit, body, "unit_temperature_var",
                     "Temperature unit")},
        {"wind_unit", "Wind", "unit_wind_var",
         unit_choice(wind_units(), settings.wind_unit, body, "unit_wind_var", "Wind unit")},
        {"precipitation_unit", "Precipitation", "unit_precipitation_var",
         unit_choice(precipitation_units(), settings.precipitation_unit, body,
                     "unit_precipitation_var", "Precipitation unit")},
        {"distance_unit", "Distance", "unit_distance_var",
         unit_choice(distance_units(), settings.distance_unit, body, "unit_distance_var",
                     "Distance unit")},
    };
    int row = 0;
    for (const UnitRow& entry : rows) {
        QLabel* caption = make_label(entry.caption, body, "Card.TLabel");
        caption->setBuddy(entry.choice);
        grid->addWidget(caption, row, 0, Qt::AlignLeft);
        grid->addWidget(entry.choice, row, 1, Qt::AlignLeft);
        add_field(entry.key, entry.choice);
        // The handler keeps copies of the key and the pointer, because the array of rows ends with
        // this method. It sends the stored name from the item data, not the words shown.
        connect(entry.choice, &QComboBox::currentIndexChanged, this,
                [this, key = setting_row(entry.key).key, choice = entry.choice] {
                    emit setting_chosen(key, choice->currentData().toString());
                });
        ++row;
    }
    // The weather's own lines give both units already and keep their form.
    auto* note = make_label("The Weather tab's current readings show both units as always.", body,
                            "Card.TLabel", "units_note");
    set_own_color(note, C_MUTED);
    // After four units row is 4, so the note spans both columns there and the stretch goes to the
    // empty row 5 below it.
    grid->addWidget(note, row, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row + 1, 1);
    return card;
}

// The list, its buttons and the row for a new place do not change the places themselves. They emit
// requests, and the owner answers by calling show_places with the new list, which also sets which
// buttons are enabled.
QFrame* SettingsTab::places_card(const Settings&, const SettingsPlaces&) {
    auto [card, body] = make_card(this, "Places");
    auto* outer = fill_with<QVBoxLayout>(body, 8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    outer->addLayout(row);
    places_list_ = new QListWidget(body);
    places_list_->setObjectName("places_list");
    places_list_->setAccessibleName("Places beside the watched one");
    places_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Room for all nine, each with its coordinates whole.
    places_list_->setMinimumWidth(chars_width(places_list_, 36));
    // The height follows MAX_OTHER_PLACES, so that a full list fits without the scroll bar that is
    // turned off below. With nine rows of 24 pixels and a frame of 1 it is 218.
    places_list_->setFixedHeight(table_row_height() * static_cast<int>(MAX_OTHER_PLACES) +
                                 2 * places_list_->frameWidth());
    places_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(places_list_, 0, Qt::AlignTop);
    connect(places_list_, &QListWidget::currentRowChanged, this,
            &SettingsTab::enable_place_buttons);
    auto* buttons = new QFrame(body);
    set_style_name(buttons, "Card.TFrame");
    auto* column = fill_with<QVBoxLayout>(buttons, 6);
    // The buttons that act on the chosen row, enabled only while one is.
    struct RowButton {
        const char* text;
        const char* name;
        std::function<void(int)> act;
    };
    // The order is fixed by enable_place_buttons, which enables the buttons by position. A button
    // added or moved here needs the same change there.
    const RowButton row_buttons[] = {
        {"Remove", "btn_place_remove", [this](int r) { emit place_remove_requested(r); }},
        {"Up", "btn_place_up", [this](int r) { emit place_move_requested(r, -1); }},
        {"Down", "btn_place_down", [this](int r) { emit place_move_requested(r, 1); }},
        {"Watch this place", "btn_place_watch", [this](int r) { emit place_watch_requested(r); }},
    };
    for (const RowButton& entry : row_buttons) {
        auto* button = make_button(entry.text, buttons, "TButton", entry.name);
        // The action is copied into the handler because the array it comes from is local. The row
        // is asked for at the time of the click, so it is the one chosen then, and with none
        // chosen the click does nothing.
        connect(button, &QPushButton::clicked, this, [this, act = entry.act] {
            if (const std::optional<int> chosen = chosen_place()) act(*chosen);
        });
        column->addWidget(button);
        row_buttons_.push_back(button);
    }
    column->addStretch(1);
    row->addWidget(buttons);
    outer->addWidget(new_place_row(body));
    // Hidden until show_places finds the list full. The number is written out in this text and in
    // the note below, so neither follows a change of MAX_OTHER_PLACES by itself.
    places_full_ =
        make_label("Nine places stand beside the watched one: remove one to add another.", body,
                   "Card.TLabel", "places_full");
    places_full_->setWordWrap(true);
    set_own_color(places_full_, C_WARN);
    places_full_->hide();
    outer->addWidget(places_full_);
    auto* note = make_label(
        "Up to nine places beside the watched one, each with its weather, warnings, shaking "
        "and alerts on the Overview's Places card and marked on the map.",
        body, "Card.TLabel", "places_note");
    note->setWordWrap(true);
    set_own_color(note, C_MUTED);
    outer->addWidget(note);
    outer->addStretch(1);
    return card;
}

// Rebuilds the list from scratch and then settles all that depends on it: the chosen row, whether
// another place may be added, and the row buttons.
void SettingsTab::show_places(const std::vector<SavedPlace>& places) {
    // The chosen place is remembered by its whole text, label and coordinates. A place moved up or
    // down thus stays chosen in its new row, while one that was removed or renamed is no longer
    // found.
    const QString chosen =
        places_list_->currentItem() ? places_list_->currentItem()->text() : QString();
    // Emptying and refilling the list would run enable_place_buttons on half-built states. With
    // the signals blocked it does not run at all, so it is called by hand at the end.
    const QSignalBlocker quiet(places_list_);
    places_list_->clear();
    for (const SavedPlace& place : places) {
        // A row reads like "Harbour  (54.3200, 10.1400)". The coordinates tell apart two places of
        // the same label, here and in the search for the chosen row below.
        places_list_->addItem(qtext(place.label) + "  (" + qtext(fixed(place.lat, 4)) + ", " +
                              qtext(fixed(place.lon, 4)) + ")");
    }
    const QList<QListWidgetItem*> same = places_list_->findItems(chosen, Qt::MatchExactly);
    // If two rows have the same text, the first of them becomes the chosen one.
    if (!chosen.isEmpty() && !same.isEmpty()) places_list_->setCurrentItem(same.front());
    // With a limit of nine, eight places still leave "Add" enabled; the ninth disables it and
    // shows the message that tells why.
    const bool full = places.size() >= MAX_OTHER_PLACES;
    place_add_->setEnabled(!full);
    places_full_->setVisible(full);
    enable_place_buttons();
}

// The three fields are read through new_place() and filled through set_new_place(), and are not in
// fields_, since what they hold is no setting until the place is added.
QFrame* SettingsTab::new_place_row(QWidget* parent) {
    auto* frame = new QFrame(parent);
    set_style_name(frame, "Card.TFrame");
    auto* grid = fill_with<QGridLayout>(frame, 6);
    new_label_ = make_entry("", 18, frame, "place_new_label", "Label of the place to add");
    new_label_->setPlaceholderText("a place's name");
    new_lat_ = make_entry("", 10, frame, "place_new_lat", "Latitude of the place to add");
    new_lon_ = make_entry("", 10, frame, "place_new_lon", "Longitude of the place to add");
    const std::pair<const char*, QLineEdit*> fields[] = {
        {"Add a place", new_label_}, {"Latitude", new_lat_}, {"Longitude", new_lon_}};
    // The index is the grid column: each caption stands in row 0 above its field in row 1, and the
    // actions span the same three columns in row 2.
    for (int i = 0; i < 3; ++i) {
        QLabel* caption = make_label(fields[i].first, frame, "Card.TLabel");
        caption->setBuddy(fields[i].second);
        grid->addWidget(caption, 0, i, Qt::AlignLeft);
        grid->addWidget(fields[i].second, 1, i, Qt::AlignLeft);
    }
    auto* find = make_button("Find", frame, "TButton", "btn_place_find");
    find->setToolTip("Looks up the name typed, for the place to add");
    connect(find, &QPushButton::clicked, this, &SettingsTab::place_find_requested);
    // Return in the name looks it up rather than adding it, as the coordinates may still be
    // missing.
    connect(new_label_, &QLineEdit::returnPressed, this, &SettingsTab::place_find_requested);
    // Kept as a member because show_places disables it when no more places fit.
    place_add_ = make_button("Add", frame, "TButton", "btn_place_add");
    place_add_->setToolTip("Adds this place beside the watched one");
    connect(place_add_, &QPushButton::clicked, this, &SettingsTab::place_add_requested);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(6);
    actions->addWidget(find);
    actions->addWidget(place_add_);
    actions->addStretch(1);
    grid->addLayout(actions, 2, 0, 1, 3);
    grid->setColumnStretch(3, 1);
    return frame;
}

// Gives the texts exactly as typed, neither trimmed nor read as numbers; checking them is up to
// the caller.
SettingsTab::NewPlace SettingsTab::new_place() const {
    return {new_label_->text(), new_lat_->text(), new_lon_->text()};
}

// Overwrites all three fields, so an empty text empties its field. No signal of this tab follows,
// as only Return in the name and the buttons are connected.
void SettingsTab::set_new_place(const NewPlace& place) {
    new_label_->setText(place.label);
    new_lat_->setText(place.lat);
    new_lon_->setText(place.lon);
}

void SettingsTab::enable_place_buttons() {
    const int row = places_list_->currentRow();
    const int last = places_list_->count() - 1;
    // In an empty list last is -1 and so is the current row, which the first test rules out.
    const bool chosen = row >= 0 && row <= last;
    // Remove, Up, Down, "Watch this place".
    const bool can[] = {chosen, chosen && row > 0, chosen && row < last, chosen};
    // The array above has one entry for each button, in the order in which places_card made them.
    // In a list of three with the first row chosen, "Remove", "Down" and "Watch this place" are
    // enabled and "Up" is not.
    for (std::size_t i = 0; i < row_buttons_.size(); ++i) row_buttons_[i]->setEnabled(can[i]);
}

// Qt reports -1 when no row is current; that becomes none, so callers cannot mistake it for a row.
std::optional<int> SettingsTab::chosen_place() const {
    const int row = places_list_->currentRow();
    return row >= 0 ? std::optional(row) : std::nullopt;
}

// Goes through the list's own signal, so the buttons are updated as after a click. A row of -1
// leaves none chosen.
void SettingsTab::choose_place(int row) {
    places_list_->setCurrentRow(row);
}

// The level is sent by signal as soon as it is picked and is not registered in fields_, so "Apply
// Settings" has no part in it.
QFrame* SettingsTab::shaking_choice(const Settings& settings, QWidget* parent) {
    auto* frame = new QFrame(parent);
    set_style_name(frame, "Card.TFrame");
    auto* column = fill_with<QVBoxLayout>(frame, 4);
    // Made without a text, as show_place_label on the next line writes the sentence. That way its
    // wording is in one place, for the start and for a later change of the watched place.
    shaking_caption_ = make_label("", frame, "Card.TLabel", "shake_level_caption");
    show_place_label(qtext(settings.location_label));
    column->addWidget(shaking_caption_, 0, Qt::AlignLeft);
    // Off, then each level the alert may be set to, with the word it is shown with.
    QStringList levels = {"Off"};
    // Both ends are included, so the list has one entry for each level after "Off", without gaps.
    // The conversions between index and level below depend on that.
    for (int level = SHAKING_ALERT_LOWEST; level <= SHAKING_ALERT_HIGHEST; ++level)
        levels << qtext(std::string(roman_numeral(level)) + " (" + shaking_word(level) + ")");
    auto* choice = make_choice(levels, frame, "shake_level_var", "Alert by the shaking expected");
    shaking_caption_->setBuddy(choice);
    const auto stored = static_cast<int>(settings.shaking_alert_level);
    // "Off" is index 0 and the lowest level is index 1. Were the lowest level 4, a stored 6 would
    // select index 6 - 4 + 1 = 3.
    choice->setCurrentIndex(stored == SHAKING_ALERT_OFF ? 0 : stored - SHAKING_ALERT_LOWEST + 1);
    // The reverse of the line above: index 3 with a lowest level of 4 gives 3 - 1 + 4 = 6. An
    // index of -1, which Qt uses for no entry, counts as "Off".
    connect(choice, &QComboBox::currentIndexChanged, this, [this](int index) {
        emit shaking_level_chosen(index <= 0 ? SHAKING_ALERT_OFF
                                             : index - 1 + SHAKING_ALERT_LOWEST);
    });
    column->addWidget(choice, 0, Qt::AlignLeft);
    return frame;
}

// Writes the whole sentence anew with the label in it, so it has to be called whenever the watched
// place changes its name.
void SettingsTab::show_place_label(const QString& label) {
    shaking_caption_->setText("Alert when the shaking expected at " + label + " reaches");
}

QFrame* SettingsTab::nearby_fields(const Settings& settings, QWidget* parent) {
    // The two fields of the nearby rule side by side, like the coordinates.
    auto* frame = new QFrame(parent);
    set_style_name(frame, "Card.TFrame");
    auto* grid = fill_with<QGridLayout>(frame);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    auto* nearby_km_var =
        make_step_field({0, 20000, 50, StepField::Shows::Whole}, 10, frame, "nearby_km_var",
                        "Nearby Radius (km)", text_of(settings, "nearby_radius_km"));
    auto* nearby_mag_var =
        make_step_field(MAGNITUDE_STEPS, 10, frame, "nearby_mag_var", "Nearby Min Magnitude",
                        text_of(settings, "nearby_min_mag"));
    // Registration is all these two need: they emit nothing themselves and are read when "Apply
    // Settings" is pressed.
    add_field("nearby_radius_km", nearby_km_var);
    add_field("nearby_min_mag", nearby_mag_var);
    grid->addWidget(make_label("Nearby Radius (km)", frame, "Card.TLabel"), 0, 0, Qt::AlignLeft);
    grid->addWidget(make_label("Nearby Min Magnitude", frame, "Card.TLabel"), 0, 1, Qt::AlignLeft);
    grid->addWidget(nearby_km_var, 1, 0, Qt::AlignLeft);
    grid->addWidget(nearby_mag_var, 1, 1, Qt::AlignLeft);
    return frame;
}

QFrame* SettingsTab::quiet_fields(const Settings& settings, QWidget* parent) {
    // The night's hours on one line: the box turns them on at once, the times take "Apply".
    auto* frame = new QFrame(parent);
    set_style_name(frame, "Card.TFrame");
    auto* column = fill_with<QVBoxLayout>(frame, 2);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* on = new QCheckBox("Quiet hours from", frame);
    on->setObjectName("quiet_hours_var");
    // Set before the connection, so that showing the stored state does not send it back as a
    // change.
    on->setChecked(settings.quiet_hours);
    connect(on, &QCheckBox::toggled, this,
            [this](bool checked) { emit setting_toggled("quiet_hours", checked); });
    auto* from =
        make_entry(text_of(settings, "quiet_from"), 6, frame, "quiet_from_var", "Quiet hours from");
    auto* until = make_entry(text_of(settings, "quiet_until"), 6, frame, "quiet_until_var",
                             "Quiet hours until");
    add_field("quiet_from", from);
    add_field("quiet_until", until);
    // Return in either time applies both, the same as the button, because the two only make sense
    // as a pair.
    for (QLineEdit* field : {from, until})
        connect(field, &QLineEdit::returnPressed, this, &SettingsTab::apply_quiet_requested);
    row->addWidget(on);
    row->addWidget(from);
    QLabel* until_caption = make_label("until", frame, "Card.TLabel");
    until_caption->setBuddy(until);
    row->addWidget(until_caption);
    row->addWidget(until);
    const ButtonEntry<SettingsTab> apply[] = {
        {"Apply", "btn_apply_quiet", "TButton", &SettingsTab::apply_quiet_requested},
    };
    add_buttons(row, frame, this, apply);
    column->addLayout(row);
    // This text is fixed and not built from the alert rules, so it must be kept in step with them
    // by hand.
    QLabel* note = make_label("Still told: Extreme warnings, shaking VI+, quakes M7+", frame,
                              "Card.TLabel", "quiet_note");
    set_own_color(note, C_MUTED);
    column->addWidget(note);
    return frame;
}

void SettingsTab::show_threshold(double magnitude) {
    // refresh_card registered this setting with a step field, which is what makes the cast valid.
    auto* field = static_cast<StepField*>(fields_.at("mag_alert_threshold"));
    // Numbers are compared rather than texts, so a field that says the same in another form, "5.0"
    // for 5, is not rewritten. An unreadable text never equals the threshold and is replaced by
    // it.
    if (read_decimal_field(field->text()) != magnitude)
        field->set_text(qtext(plain_text(magnitude)));
}

// Writes all three together, so that a label does not stand beside another place's coordinates.
// Setting the texts from code does not press Return, so no search starts. The casts hold because
// location_card registered line edits under these keys.
void SettingsTab::set_location_fields(const QString& label, const QString& lat,
                                      const QString& lon) {
    static_cast<QLineEdit*>(fields_.at("location_label"))->setText(label);
    static_cast<QLineEdit*>(fields_.at("lat"))->setText(lat);
    static_cast<QLineEdit*>(fields_.at("lon"))->setText(lon);
}

// Hides the box without changing its state, so the stored setting is still shown as it was when
// the box is offered again.
void SettingsTab::set_tray_offered(bool offered) {
    tray_var_->setVisible(offered);
}

void SettingsTab::set_autostart_checked(bool checked) {
    // The box is being made to show what is already so. Without the blocker, setting it would emit
    // autostart_toggled and look like a request by the user to change it.
    const QSignalBlocker quiet(autostart_var_);
    autostart_var_->setChecked(checked);
}

}  // namespace nimbrel
