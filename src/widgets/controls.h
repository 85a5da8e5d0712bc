// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace nimbrel {

class WrappingLabel;

// A label in a named style that shows its text exactly as given: QLabel would otherwise guess
// rich text, and a place or a location label with markup in it would be rendered. A text
// longer than the room it gets is cut rather than widening the window.
QLabel* make_label(const QString& text, QWidget* parent, const char* style,
                   const char* object_name = nullptr);
// A card's line of where its data stands (when fetched, why not), muted in the console font.
// A label as make_label makes it that, given less width than its text needs, cuts it with "…" and
// shows the whole text on hover.
QLabel* make_eliding_label(const QString& text, QWidget* parent, const char* style,
                           const char* object_name);
QLabel* make_status_label(const QString& text, QWidget* parent, const char* object_name);

// A push button in a named style.
QPushButton* make_button(const char* caption, QWidget* parent, const char* style,
                         const char* object_name);

// A thin horizontal rule in the separator style.
QFrame* make_separator(QWidget* parent);

// A single-line entry field as wide as `chars` digits of its font.
QLineEdit* make_entry(const QString& text, int chars, QWidget* parent, const char* object_name,
                      const QString& accessible_name);

// A drop-down list of fixed choices, the first chosen, named.
// A caption that is not drawn, for a control whose visible caption names another: screen
// readers on Linux announce a list by its value and the label that is its buddy.
QLabel* unseen_caption(QWidget* control);

QComboBox* make_choice(const QStringList& choices, QWidget* parent, const char* object_name,
                       const QString& accessible_name);
// Gives a list other choices and the one chosen, telling no one; what is already so is left
// alone, so that a list asked to show the same again repaints nothing.
void set_choices(QComboBox* list, const QStringList& choices, int current);

// The strip under a list that describes its selected item: a plain frame holding a row with
// the muted details line, "Selection: none" at first, in the monospace font. The line wraps
// rather than lose its end (the flags) at the window's edge. Callers may add more to the row.
inline constexpr const char* SELECTION_NONE = "Selection: none";
struct SelectionStrip {
    QFrame* frame;
    QHBoxLayout* row;
    WrappingLabel* details;
};
SelectionStrip make_selection_strip(QWidget* parent, const char* details_name);

// A layout on `widget` without margins of its own: the card or frame around it gives the room.
template <typename Layout>
Layout* fill_with(QWidget* widget, int spacing = 0) {
    auto* layout = new Layout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Whether a tab page scrolls when its cards need more room than the window gives.
enum class PageScrolls { No, Yes };
inline constexpr const char* PAGE_SCROLL_NAME = "page_scroll";

// The grid of a tab page: a plain frame with 12 pixels of room on every side. A new text in a
// card is laid out within the page, and asks nothing of the notebook (which would repaint the
// whole page). A page that scrolls does so in a scroll area named PAGE_SCROLL_NAME.
QGridLayout* page_grid(QFrame* page, PageScrolls scrolls = PageScrolls::No);

// Pixels that `chars` digits of the widget's font take.
int chars_width(const QWidget* widget, int chars);

}  // namespace nimbrel
