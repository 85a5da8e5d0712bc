// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

namespace nimbrel {

// One option of a style while its widget is in one state.
struct StateValue {
    const char* state;  // "active", "pressed", "selected", "focus"
    const char* value;
};

// One row of the style table: a named style, its fixed settings and its state maps. Empty
// fields are not set by the row.
struct StyleRow {
    const char* style;  // ".", "TButton", "Accent.TButton", "TNotebook.Tab"...
    const char* background = "";
    const char* foreground = "";
    const char* font = "";     // a font constant's name, e.g. "FONT_UI"
    const char* padding = "";  // "horizontal vertical", in pixels
    const char* relief = "";
    const char* border_width = "";
    const char* row_height = "";
    const char* field_background = "";
    std::vector<StateValue> background_map = {};
    std::vector<StateValue> foreground_map = {};
    std::vector<StateValue> field_background_map = {};
};

// The console's style table, in the order it is applied.
const std::vector<StyleRow>& style_table();

// The Qt selector a named style maps to, e.g. QPushButton[styleName="Accent.TButton"].
QString selector_for(const QString& style);

// The height of a table's rows in the style table, in pixels. A table view takes it from here:
// a style sheet gives the height of a tree view's rows, not of a table view's.
int table_row_height();

// The whole style sheet: the table's rows, then the console text look and the few settings
// the table leaves to the base style (borders, scroll bars).
QString build_style_sheet();

}  // namespace nimbrel
