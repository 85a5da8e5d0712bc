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

}  // namespace nimbrel
