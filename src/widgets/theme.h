// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPlainTextEdit;
class QWidget;

namespace nimbrel {

inline constexpr const char* C_BG = "#0b0d12";
inline constexpr const char* C_BG_2 = "#0f121a";
inline constexpr const char* C_PANEL = "#121826";
inline constexpr const char* C_PANEL_2 = "#0e1422";
inline constexpr const char* C_FG = "#d7dde8";
inline constexpr const char* C_MUTED = "#8b93a7";
inline constexpr const char* C_ACCENT = "#00f0ff";
inline constexpr const char* C_ACCENT_2 = "#ff2bd6";
inline constexpr const char* C_WARN = "#ffb020";
inline constexpr const char* C_BAD = "#ff3b3b";
inline constexpr const char* C_GOOD = "#31ff7a";
// Land on the map: a step lighter than the panels, which are too close to the sea to tell apart.
inline constexpr const char* C_PANEL_LIGHT = "#1a2233";
// The background of a selected table row; it has no name of its own.
inline constexpr const char* C_ROW_SELECTED = "#1b2540";

struct FontSpec {
    const char* family;
    int points;
    bool bold;

    QFont font() const;
    // The font as a style-sheet declaration list.
    QString css() const;
};

inline constexpr FontSpec FONT_UI{"Segoe UI", 10, false};
inline constexpr FontSpec FONT_UI_B{"Segoe UI", 10, true};
inline constexpr FontSpec FONT_H1{"Segoe UI", 16, true};
inline constexpr FontSpec FONT_H2{"Segoe UI", 12, true};
inline constexpr FontSpec FONT_MONO{"Consolas", 10, false};

// Qt's built-in style that stands in for the dark console's base theme.
inline constexpr const char* BASE_STYLE = "Fusion";

// A colour of the palette, seen through: `alpha` from 0 (clear) to 255 (opaque).
QColor with_alpha(const char* color, int alpha);

// Names a widget's style from the style table ("Accent.TButton", "Card.TFrame"...).
void set_style_name(QWidget* widget, const char* style);
// A secondary window of the main one (a viewer, a box): its name and title, on the dark ground,
// let go when closed.
void set_up_secondary_window(QWidget* window, const char* name, const QString& title);

// Gives a widget its own font, which wins over its style's.
void set_own_font(QWidget* widget, const FontSpec& font);

// Gives a label its own text colour, which wins over its style's.
void set_own_color(QWidget* widget, const char* color);

// Gives a multi-line text view the console text look (ConsoleTextView adds the accent cursor).
void apply_console_look(QPlainTextEdit* view);

// Requests the base style by name and applies the style table to the window. When the base
// style cannot be created the style in force stays and the table is applied all the same.
// Returns whether the base style was found.
bool apply_theme(QWidget* window, const QString& base_style);

}  // namespace nimbrel
