// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>
#include <vector>

class QTreeWidget;

namespace nimbrel {

// A small modal list to pick one row from: a double click, Return or "Choose" takes the current
// row; Escape or "Cancel" takes none.
class RowChooser : public QDialog {
    Q_OBJECT

  public:
    RowChooser(const QString& title, const QStringList& headings,
               const std::vector<QStringList>& rows, QWidget* parent = nullptr);

    // The current row when the dialog was accepted.
    std::optional<int> chosen() const;

  private:
    QTreeWidget* list_;
};

}  // namespace nimbrel
