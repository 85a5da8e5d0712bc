// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>

namespace nimbrel {

// A table of one-line cells on the table's row colours, painted by the view itself: the look the
// style sheet gives items, without the style sheet's work for every cell (matching its rules,
// laying the text out anew) or Qt painting the cards behind the rows first. Painted through the
// style sheet, a repaint of the earthquake table cost as much as the rest of the window.
class PlainTable : public QTableView {
    Q_OBJECT

  public:
    explicit PlainTable(QWidget* parent = nullptr);

    // How wide a column's cells in view want to be (as fitting a column to its contents
    // measures them).
    using QTableView::sizeHintForColumn;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nimbrel
