// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <vector>

#include "foundation/places/places.h"

class QColor;
class QLabel;
class QStandardItemModel;

namespace nimbrel {

class PlainTable;

// The Overview's "Places" card: one row per place, the watched one first; a click on a row
// (or Return on it) chooses that place.
class PlacesCard : public QFrame {
    Q_OBJECT

  public:
    explicit PlacesCard(QWidget* parent = nullptr);

    void show_places(const std::vector<PlaceLine>& lines);
    int row_count() const;
    // The card's note while some reading shown is what the archive last knew ("as of ...");
    // empty: none is.
    void show_as_of(const QString& note);

  signals:
    // The row of a place: 0 is the watched place, 1 the first of the others.
    void place_chosen(int row);

  private:
    // Sets a cell where it reads otherwise, so that the table repaints only what changed;
    // whether its text did.
    bool put_cell(int row, int column, const QString& text, const QString& tip,
                  const QColor& color);
    // As tall as its rows, and its scroll bar while it shows.
    void fit_height();
    // As wide as the widest of `texts` and its caption.
    void fit_column(int column, const QStringList& texts);

    QStandardItemModel* model_;
    PlainTable* table_;
    QLabel* as_of_;
};

}  // namespace nimbrel
