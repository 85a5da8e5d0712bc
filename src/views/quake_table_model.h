// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/quakes/shown_events.h"
#include "foundation/records.h"

namespace nimbrel {

// The Earthquakes table: the cell texts of the newest events, at most MAX_ROWS of them. A row's
// texts are made when the view first asks for them (a table out of sight asks for none, one in
// sight for the rows on screen), once per result: a new order or filter of the same result
// reuses them.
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

    // Replaces every row with the first MAX_ROWS of the events shown, in their order.
    void set_events(const ShownEvents& shown);
    // By how many rows the events shown would move the rows down: n when, below their first n
    // rows, each row reads as the row n higher does now and none is new at the end (newer events
    // came at the head); 0 otherwise.
    int rows_moved_down(const ShownEvents& shown) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    using RowTexts = std::array<QString, COLUMNS>;
    static RowTexts row_texts(const QuakeEvent& e);
    const RowTexts& texts_of(std::size_t row) const;

    // The events of the rows, in their order, sharing the result.
    ShownEvents rows_;
    std::size_t row_count_ = 0;
    // The texts made so far for the result at hand, by the event's index in it. Filled as the
    // view asks (a cache, so the const lookups may fill it).
    std::shared_ptr<const std::vector<QuakeEvent>> texts_for_;
    mutable std::unordered_map<std::size_t, RowTexts> texts_;
};

}  // namespace nimbrel
