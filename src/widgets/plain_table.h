// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTableView>
#include <functional>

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

    // Runs `change`, which has the model tell the view of rows that now hold what the rows `rows`
    // higher held, and moves the pixels of the rows in view down with them, so that only the
    // rows that come in at the top are painted: told cell by cell, every row in view would be
    // painted anew. The rows are all of the default height.
    void change_moving_rows_down(int rows, const std::function<void()>& change);

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    class RowDelegate;
    RowDelegate* delegate_;
};

}  // namespace nimbrel
