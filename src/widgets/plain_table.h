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

    // How wide a column's cells in view want to be, as their delegate measures them. Qt's own
    // measure (sizeHintForColumn) makes a cell's whole style option anew for every cell, which
    // with a result every minute was a twentieth of its work.
    int widest_in_view(int column) const;

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    class RowDelegate;
    RowDelegate* delegate_;
};

}  // namespace nimbrel
