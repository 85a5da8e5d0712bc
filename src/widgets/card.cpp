// SPDX-License-Identifier: GPL-3.0-or-later
#include "card.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include "controls.h"
#include "theme.h"

namespace nimbrel {

namespace {

// Builds a titled panel of nested frames and finds its title label again by this object name, so
// callers need keep only the card's pointer. Notes reach the title row through that label's
// parent, so they work only on cards built here.
constexpr const char* CARD_TITLE_NAME = "card_title";

}  // namespace

std::pair<QFrame*, QFrame*> make_card(QWidget* parent, const QString& title) {
    auto* card = new QFrame(parent);
    set_style_name(card, "Card.TFrame");
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    auto* title_row = new QFrame(card);
    set_style_name(title_row, "Card.TFrame");
    auto* row = fill_with<QHBoxLayout>(title_row);
    auto* label = make_label(title, title_row, "Card.TLabel", CARD_TITLE_NAME);
    set_own_font(label, FONT_H2);
    row->addWidget(label, 0, Qt::AlignLeft);
    row->addStretch(1);
    column->addWidget(title_row, 0);

    auto* body = new QFrame(card);
    set_style_name(body, "Card.TFrame");
    column->addWidget(body, 1);
    return {card, body};
}

QLabel* card_title(const QFrame* card) {
    return card->findChild<QLabel*>(CARD_TITLE_NAME);
}

// The stretch that make_card() puts after the title pushes the note to the right end. The note
// starts empty and hidden, which is the state show_note() compares against.
QLabel* add_card_note(QFrame* card, const char* object_name) {
    QWidget* title_row = card_title(card)->parentWidget();
    auto* note = make_label("", title_row, "Card.TLabel", object_name);
    set_own_color(note, C_MUTED);
    note->hide();
    title_row->layout()->addWidget(note);
    return note;
}

void show_note(QLabel* note, const QString& text) {
    // Unchanged text returns before the label is touched, so repeated calls cost no new layout.
    if (note->text() == text) return;
    note->setText(text);
    note->setAccessibleName(text);
    note->setVisible(!text.isEmpty());
}

}  // namespace nimbrel
