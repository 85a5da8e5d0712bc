// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <utility>

class QFrame;
class QLabel;
class QWidget;

namespace nimbrel {

// A titled panel: the card, a title row and a body that takes all the card's extra space. The
// caller places the card in `parent` and lays out the body.
std::pair<QFrame*, QFrame*> make_card(QWidget* parent, const QString& title);

// The label that shows a card's title.
QLabel* card_title(const QFrame* card);

// A note at the right of the card's title row, in the muted colour, hidden while it has no text:
// "as of 2027-01-03 13:58 UTC" on a card that shows what the archive last knew.
QLabel* add_card_note(QFrame* card, const char* object_name);
// Sets a note's text, showing it while there is one.
void show_note(QLabel* note, const QString& text);

}  // namespace nimbrel
