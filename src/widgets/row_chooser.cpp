// SPDX-License-Identifier: GPL-3.0-or-later
#include "row_chooser.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace nimbrel {

// Fills a one-level list with the given rows, in their order, and lets accepting or rejecting the
// dialog settle the choice. Activating a row and pressing the default button both end in accept(),
// so either way the answer is read afterwards from the list's current item, which chosen() turns
// into a row number.
RowChooser::RowChooser(const QString& title, const QStringList& headings,
                       const std::vector<QStringList>& rows, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* column = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setObjectName("chooser_list");
    list_->setAccessibleName(title);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels(headings);
    // Nothing reorders the items, so an item's place in the list stays its index in `rows`.
    list_->header()->setSectionsClickable(false);
    for (const QStringList& row : rows) new QTreeWidgetItem(list_, row);
    for (int c = 0; c < headings.size(); ++c) list_->resizeColumnToContents(c);
    // With no rows there is no current item, and chosen() then gives nullopt.
    if (!rows.empty()) list_->setCurrentItem(list_->topLevelItem(0));
    connect(list_, &QTreeWidget::itemActivated, this, &QDialog::accept);
    column->addWidget(list_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* choose = buttons->addButton("Choose", QDialogButtonBox::AcceptRole);
    choose->setObjectName("btn_choose");
    choose->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(720, 320);
}

std::optional<int> RowChooser::chosen() const {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid()) return std::nullopt;
    return current.row();
}

}  // namespace nimbrel
