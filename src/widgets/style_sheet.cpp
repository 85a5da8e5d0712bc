// SPDX-License-Identifier: GPL-3.0-or-later
#include "style_sheet.h"

#include <QStringList>
#include <map>

#include "theme.h"

namespace nimbrel {

namespace {

// The style table, one row per style, in the order it is applied.
const std::vector<StyleRow> STYLE_TABLE = {
    {.style = ".", .background = C_BG, .foreground = C_FG, .font = "FONT_UI"},
    {.style = "TFrame", .background = C_BG},
    {.style = "Card.TFrame", .background = C_PANEL, .relief = "flat"},
    {.style = "TLabel", .background = C_BG, .foreground = C_FG},
    {.style = "Card.TLabel", .background = C_PANEL, .foreground = C_FG},
    {.style = "Muted.TLabel", .background = C_BG, .foreground = C_MUTED},
    {.style = "H1.TLabel", .background = C_BG, .foreground = C_FG, .font = "FONT_H1"},
    {.style = "H2.TLabel", .background = C_BG, .foreground = C_FG, .font = "FONT_H2"},
    {.style = "TButton",
     .background = C_PANEL,
     .foreground = C_FG,
     .padding = "10 7",
     .background_map = {{"active", C_PANEL_2}, {"pressed", C_PANEL_2}},
     .foreground_map = {{"active", C_ACCENT}, {"pressed", C_ACCENT}}},
    {.style = "Accent.TButton",
     .background = C_PANEL,
     .foreground = C_ACCENT,
     .padding = "10 7",
     .background_map = {{"active", C_PANEL_2}, {"pressed", C_PANEL_2}},
     .foreground_map = {{"active", C_ACCENT_2}, {"pressed", C_ACCENT_2}}},
    {.style = "Danger.TButton",
     .background = C_PANEL,
     .foreground = C_BAD,
     .padding = "10 7",
     .background_map = {{"active", C_PANEL_2}, {"pressed", C_PANEL_2}},
     .foreground_map = {{"active", C_BAD}, {"pressed", C_BAD}}},
    {.style = "TNotebook", .background = C_BG, .border_width = "0"},
    {.style = "TNotebook.Tab",
     .background = C_PANEL,
     .foreground = C_FG,
     .padding = "14 9",
     .background_map = {{"selected", C_PANEL_2}, {"active", C_PANEL_2}},
     .foreground_map = {{"selected", C_ACCENT}, {"active", C_ACCENT}}},
    {.style = "Treeview", .background = C_PANEL, .foreground = C_FG, .row_height = "26"},
    {.style = "Treeview.Heading",
     .background = C_BG_2,
     .foreground = C_ACCENT,
     .font = "FONT_UI_B"},
    {.style = "Treeview",
     .background_map = {{"selected", C_ROW_SELECTED}},
     .foreground_map = {{"selected", C_FG}}},
    {.style = "TEntry",
     .foreground = C_FG,
     .field_background = C_PANEL,
     .field_background_map = {{"focus", C_PANEL_2}}},
    {.style = "TSpinbox", .foreground = C_FG, .field_background = C_PANEL},
    {.style = "TSeparator", .background = C_BG_2},
};

// The widget classes behind the base styles; derived styles add a styleName selector.
const std::map<QString, QString> BASE_SELECTORS = {
    {".", "QWidget"},
    {"TFrame", "QFrame"},
    {"TLabel", "QLabel"},
    {"TButton", "QPushButton"},
    {"TNotebook", "QTabWidget::pane"},
    {"TNotebook.Tab", "QTabBar::tab"},
    {"Treeview", "QAbstractItemView"},  // the earthquake table is a table view
    {"Treeview.Heading", "QHeaderView::section"},
    {"TEntry", "QLineEdit"},
    {"TSpinbox", "QAbstractSpinBox"},
    {"TSeparator", "QFrame[styleName=\"TSeparator\"]"},
};

const std::map<QString, QString> STATE_PSEUDO = {
    {"active", ":hover"}, {"pressed", ":pressed"}, {"selected", ":selected"}, {"focus", ":focus"}};

const FontSpec& font_named(const QString& name) {
    static const std::map<QString, const FontSpec*> fonts = {
        {"FONT_UI", &FONT_UI}, {"FONT_UI_B", &FONT_UI_B}, {"FONT_H1", &FONT_H1},
        {"FONT_H2", &FONT_H2}, {"FONT_MONO", &FONT_MONO},
    };
    return *fonts.at(name);
}

QString rule(const QString& selector, const QStringList& declarations) {
    if (declarations.isEmpty()) return {};
    return selector + " { " + declarations.join("; ") + "; }\n";
}

QString padding_css(const QString& padding) {
    const QStringList parts = padding.split(' ');
    return QString("padding: %1px %2px").arg(parts.value(1), parts.value(0));
}

// Rows of a table view are items; their height and state colours go on the item.
bool item_option(const StyleRow& row) {
    return QString(row.style) == "Treeview";
}

void append_maps(QString& sheet, const QString& selector, const char* property,
                 const std::vector<StateValue>& map) {
    // Later rules win in a style sheet, so the first state of a map is written last.
    for (auto it = map.rbegin(); it != map.rend(); ++it)
        sheet += rule(selector + STATE_PSEUDO.at(it->state),
                      {QString("%1: %2").arg(property, it->value)});
}

}  // namespace

const std::vector<StyleRow>& style_table() {
    return STYLE_TABLE;
}

QString selector_for(const QString& style) {
    if (auto it = BASE_SELECTORS.find(style); it != BASE_SELECTORS.end()) return it->second;
    const QString base = style.section('.', 1);
    return BASE_SELECTORS.at(base) + QString("[styleName=\"%1\"]").arg(style);
}

namespace {

// The named styles of the table, each with its state maps.
QString table_rules() {
    QString sheet;
    for (const StyleRow& row : STYLE_TABLE) {
        const QString selector = selector_for(row.style);
        QStringList fixed;
        if (*row.background) fixed << QString("background-color: %1").arg(row.background);
        if (*row.field_background)
            fixed << QString("background-color: %1").arg(row.field_background);
        if (*row.foreground) fixed << QString("color: %1").arg(row.foreground);
        if (*row.font) fixed << font_named(row.font).css();
        if (*row.padding) fixed << padding_css(row.padding);
        if (QString(row.relief) == "flat") fixed << "border-style: none";
        if (*row.border_width) fixed << QString("border-width: %1px").arg(row.border_width);
        sheet += rule(selector, fixed);
        if (item_option(row) && *row.background) {
            // Rows are items, and the area without rows is the viewport inside the view.
            const QString bg = QString("background-color: %1").arg(row.background);
            sheet += rule(selector + "::item", {bg});
            sheet += rule(selector + " > QWidget", {bg});
        }
        if (*row.row_height)
            sheet += rule(selector + "::item", {QString("height: %1px").arg(row.row_height)});

        const QString map_selector = item_option(row) ? selector + "::item" : selector;
        append_maps(sheet, map_selector, "background-color", row.background_map);
        append_maps(sheet, map_selector, "background-color", row.field_background_map);
        append_maps(sheet, map_selector, "color", row.foreground_map);
    }

    return sheet;
}

// The console text look of every multi-line text view.
QString text_view_rules() {
    QString sheet;
    sheet += rule("QPlainTextEdit",
                  {QString("background-color: %1").arg(C_PANEL), QString("color: %1").arg(C_FG),
                   QString("border: 1px solid %1").arg(C_BG_2), FONT_MONO.css()});
    sheet += rule("QPlainTextEdit > QWidget", {QString("background-color: %1").arg(C_PANEL)});
    sheet += rule("QPlainTextEdit:focus", {QString("border: 1px solid %1").arg(C_ACCENT)});

    return sheet;
}

// Fields, buttons and spin boxes, whose borders the table leaves to us.
QString field_rules() {
    QString sheet;
    // Left to us by the table: thin borders that keep fields and buttons visible on the dark
    // ground, a notebook pane without a frame, a spin box whose inner edit never changes
    // colour on focus, and scroll bars in the palette.
    sheet += rule("QPushButton", {QString("border: 1px solid %1").arg(C_BG_2)});
    // A button that cannot act now looks it, whatever its style.
    sheet += rule("QPushButton:disabled, QPushButton[styleName]:disabled",
                  {QString("color: %1").arg(C_MUTED)});
    sheet += rule("QLineEdit, QAbstractSpinBox",
                  {QString("border: 1px solid %1").arg(C_BG_2), "padding: 3px"});
    sheet += rule("QAbstractSpinBox QLineEdit, QAbstractSpinBox QLineEdit:focus",
                  {"background-color: transparent", "border: none", "padding: 0px"});
    // Once a spin box has a border of its own, Qt leaves its buttons to the sheet as well; the
    // arrows on them are drawn by the step field itself (a sheet can only give them images).
    sheet += rule(
        "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button",
        {"subcontrol-origin: border", "width: 16px", QString("background-color: %1").arg(C_PANEL_2),
         QString("border-left: 1px solid %1").arg(C_BG_2)});
    sheet += rule("QAbstractSpinBox::up-button", {"subcontrol-position: top right"});
    sheet += rule("QAbstractSpinBox::down-button", {"subcontrol-position: bottom right"});
    sheet += rule("QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover",
                  {QString("background-color: %1").arg(C_BG_2)});
    sheet += rule("QAbstractSpinBox::up-arrow, QAbstractSpinBox::down-arrow",
                  {"width: 0px", "height: 0px"});
    return sheet;
}

// Drop-down lists and check boxes.
QString choice_rules() {
    QString sheet;
    // Drop-down lists in the field colours, their open list in the panel's.
    sheet += rule("QComboBox",
                  {QString("border: 1px solid %1").arg(C_BG_2), "padding: 3px 8px",
                   QString("background-color: %1").arg(C_PANEL_2), QString("color: %1").arg(C_FG)});
    sheet += rule("QComboBox:focus", {QString("border: 1px solid %1").arg(C_ACCENT)});
    sheet += rule(
        "QComboBox QAbstractItemView",
        {QString("background-color: %1").arg(C_PANEL_2), QString("color: %1").arg(C_FG),
         QString("selection-background-color: %1").arg(C_ACCENT),
         QString("selection-color: %1").arg(C_BG), QString("border: 1px solid %1").arg(C_BG_2)});
    // The settings' one check box: a square in the field colours, filled with the accent when on.
    sheet += rule("QCheckBox", {"background-color: transparent", QString("color: %1").arg(C_FG),
                                "spacing: 8px"});
    sheet += rule("QCheckBox::indicator",
                  {"width: 12px", "height: 12px", QString("border: 1px solid %1").arg(C_MUTED),
                   QString("background-color: %1").arg(C_PANEL_2)});
    sheet += rule("QCheckBox::indicator:checked", {QString("background-color: %1").arg(C_ACCENT),
                                                   QString("border: 1px solid %1").arg(C_ACCENT)});
    sheet += rule("QCheckBox:focus", {QString("color: %1").arg(C_ACCENT)});
    return sheet;
}

// Menus.
QString menu_rules() {
    QString sheet;
    // Menus (the tray's, the fields' own) in the panel's colours, the entry under the pointer in
    // the accent.
    sheet +=
        rule("QMenu", {QString("background-color: %1").arg(C_PANEL), QString("color: %1").arg(C_FG),
                       QString("border: 1px solid %1").arg(C_PANEL_LIGHT), "padding: 4px 0px"});
    sheet += rule("QMenu::item", {"padding: 6px 24px 6px 16px", "background-color: transparent"});
    sheet += rule("QMenu::item:selected", {QString("background-color: %1").arg(C_ROW_SELECTED),
                                           QString("color: %1").arg(C_ACCENT)});
    sheet += rule("QMenu::item:disabled", {QString("color: %1").arg(C_MUTED)});
    sheet += rule(
        "QMenu::separator",
        {"height: 1px", QString("background-color: %1").arg(C_PANEL_LIGHT), "margin: 4px 8px"});
    return sheet;
}

// The notebook, table headings and scroll bars.
QString frame_rules() {
    QString sheet;
    sheet += rule("QTabWidget::pane", {"border: none"});
    sheet += rule("QTabBar::tab", {"border: none", "margin-right: 2px"});
    sheet += rule("QHeaderView::section",
                  {QString("border: 1px solid %1").arg(C_PANEL), "padding: 4px"});
    sheet += rule("QScrollBar:vertical",
                  {QString("background-color: %1").arg(C_BG_2), "width: 12px", "margin: 0px"});
    sheet += rule("QScrollBar::handle:vertical",
                  {QString("background-color: %1").arg(C_PANEL),
                   QString("border: 1px solid %1").arg(C_MUTED), "min-height: 24px"});
    sheet += rule("QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical", {"height: 0px"});
    sheet +=
        rule("QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical", {"background: none"});
    return sheet;
}

}  // namespace

QString build_style_sheet() {
    return table_rules() + text_view_rules() + field_rules() + choice_rules() + menu_rules() +
           frame_rules();
}

int table_row_height() {
    for (const StyleRow& row : style_table())
        if (QString(row.style) == "Treeview" && *row.row_height)
            return QString(row.row_height).toInt();
    return 0;
}

}  // namespace nimbrel
