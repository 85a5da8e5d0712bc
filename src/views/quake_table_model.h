// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <vector>

#include "foundation/records.h"

namespace nimbrel {

// The Earthquakes table: the cell texts of the newest events, at most MAX_ROWS of them. The
// texts are made once per result; the model keeps no link to the records.
class QuakeTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int MAX_ROWS = 500;
    static constexpr int COLUMNS = 6;

    struct Column {
        const char* key;
        const char* heading;
        int width;
    };
    static const std::array<Column, COLUMNS>& columns();

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row with the first MAX_ROWS of the events shown (indices into `all`), in
    // their order.
    void set_events(const std::vector<QuakeEvent>& all, const std::vector<std::size_t>& shown);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<std::array<QString, COLUMNS>> rows_;
};

}  // namespace nimbrel
