// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

#include "eliding_label.h"
#include "layout_boundary.h"
#include "theme.h"
#include "wrapping_label.h"

namespace nimbrel {

// Builds the small widgets and page frames that the window's cards are put together from. The make
// functions create a widget under the parent given, set its style, font or names and hand it back.
// That parent owns the widget, but the caller still has to place it in a layout. page_grid instead
// prepares a frame that already exists, and set_choices brings an existing list up to date.
// Nothing is remembered between calls.
QLabel* make_label(const QString& text, QWidget* parent, const char* style,
                   const char* object_name) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    set_style_name(label, style);
    // A long place or label is cut at the edge instead of widening the window.
    label->setMinimumWidth(1);
    if (object_name != nullptr) label->setObjectName(object_name);
    return label;
}

QLabel* make_eliding_label(const QString& text, QWidget* parent, const char* style,
                           const char* object_name) {
    // ElidingLabel sets the plain text format in its own constructor, so it isn't set again here.
    auto* label = new ElidingLabel(parent);
    label->setText(text);
    set_style_name(label, style);
    // A QLabel otherwise asks for the width of its whole text as its least width, and a layout
    // would then not narrow it enough for the text to be cut.
    label->setMinimumWidth(1);
    label->setObjectName(object_name);
    return label;
}

QLabel* make_status_label(const QString& text, QWidget* parent, const char* object_name) {
    QLabel* label = make_eliding_label(text, parent, "Card.TLabel", object_name);
    set_own_color(label, C_MUTED);
    set_own_font(label, FONT_MONO);
    return label;
}

QPushButton* make_button(const char* caption, QWidget* parent, const char* style,
                         const char* object_name) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(object_name);
    set_style_name(button, style);
    return button;
}

QFrame* make_separator(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::NoFrame);
    rule->setFixedHeight(1);
    set_style_name(rule, "TSeparator");
    return rule;
}

SelectionStrip make_selection_strip(QWidget* parent, const char* details_name) {
    auto* frame = new QFrame(parent);
    set_style_name(frame, "TFrame");
    auto* row = fill_with<QHBoxLayout>(frame, 8);
    auto* details = new WrappingLabel(SELECTION_NONE, frame);
    set_style_name(details, "Muted.TLabel");
    details->setObjectName(details_name);
    details->setMinimumWidth(1);
    set_own_font(details, FONT_MONO);
    // The stretch gives the details line the width left over by whatever callers add to the row.
    row->addWidget(details, 1);
    return {frame, row, details};
}

// The page gets an outer layout holding a single child, and the grid returned belongs to the
// content frame inside that child. The page must not have a layout yet, since fill_with installs
// one.
QGridLayout* page_grid(QFrame* page, PageScrolls scrolls) {
    set_style_name(page, "TFrame");
    QFrame* content = nullptr;
    if (scrolls == PageScrolls::Yes) {
        // A scroll area keeps its content's new layouts within itself, as a boundary does.
        auto* area = new QScrollArea(page);
        area->setObjectName(PAGE_SCROLL_NAME);
        area->setAccessibleName("Page");
        area->setFrameShape(QFrame::NoFrame);
        // The content grows with the area, so cards fill a large window, and scrolling starts when
        // the content's least size no longer fits.
        area->setWidgetResizable(true);
        // Keeps Tab from stopping at the area itself on its way to the controls inside.
        area->setFocusPolicy(Qt::NoFocus);
        content = new QFrame(area);
        area->setWidget(content);
        fill_with<QVBoxLayout>(page)->addWidget(area);
    } else {
        auto* boundary = new LayoutBoundary(page);
        set_style_name(boundary, "TFrame");
        content = boundary->content();
        fill_with<QVBoxLayout>(page)->addWidget(boundary);
    }
    set_style_name(content, "TFrame");
    // Widgets made with the page as their parent move into the content as they are laid out.
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(12, 12, 12, 12);
    return grid;
}

// Measures the digit 0 and multiplies: at 8 pixels a digit, 10 characters take 80. In a
// proportional font wide letters fit fewer than `chars`.
int chars_width(const QWidget* widget, int chars) {
    return QFontMetrics(widget->font()).horizontalAdvance(QLatin1Char('0')) * chars;
}

namespace {

// Sized in characters when laid out, so the width follows the font the style sheet gives it.
class EntryField : public QLineEdit {
  public:
    EntryField(const QString& text, int chars, QWidget* parent)
        : QLineEdit(text, parent), chars_(chars) {}

    QSize sizeHint() const override {
        // Applies the style sheet first; otherwise the measures below could be taken in the font
        // from before it.
        ensurePolished();
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QSize text_area(chars_width(this, chars_), fontMetrics().height());
        // The style adds its frame and padding around the bare text area.
        return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text_area, this);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  private:
    int chars_;
};

}  // namespace

QLineEdit* make_entry(const QString& text, int chars, QWidget* parent, const char* object_name,
                      const QString& accessible_name) {
    auto* entry = new EntryField(text, chars, parent);
    entry->setObjectName(object_name);
    entry->setAccessibleName(accessible_name);
    // Fixed both ways, the field gets the size that EntryField's sizeHint works out, however much
    // room the layout has.
    entry->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return entry;
}

// Copies the accessible name as it is now, so name the control before calling this; a later name
// doesn't reach the caption. The control's parent owns the caption, so the control needs its
// parent by then too.
QLabel* unseen_caption(QWidget* control) {
    auto* caption = new QLabel(control->parentWidget());
    caption->setTextFormat(Qt::PlainText);
    caption->setText(control->accessibleName());
    caption->setBuddy(control);
    caption->hide();
    return caption;
}

QComboBox* make_choice(const QStringList& choices, QWidget* parent, const char* object_name,
                       const QString& accessible_name) {
    auto* list = new QComboBox(parent);
    list->addItems(choices);
    list->setObjectName(object_name);
    list->setAccessibleName(accessible_name);
    // The list's width hint follows its items, also after set_choices has replaced them.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

void set_choices(QComboBox* list, const QStringList& choices, int current) {
    // Clearing and refilling move the current index, which would otherwise be signalled as if the
    // user had chosen something.
    const QSignalBlocker quiet(list);
    bool same = list->count() == choices.size();
    // Stops at the first difference, and doesn't start when the counts differ, so choices[i] stays
    // in range.
    for (int i = 0; same && i < choices.size(); ++i) same = list->itemText(i) == choices[i];
    if (!same) {
        list->clear();
        list->addItems(choices);
    }
    // Filling an emptied list makes its first item current, so after a refill index 0 needs no
    // further call.
    if (list->currentIndex() != current) list->setCurrentIndex(current);
}

}  // namespace nimbrel
