// SPDX-License-Identifier: GPL-3.0-or-later
#include "quake_table_model.h"

#include <algorithm>

#include "foundation/quakes/quake_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "widgets/qt_text.h"

namespace nimbrel {

namespace {

// Serves the cell texts of a list of earthquakes to a table view, formatting a row only when one
// of its cells is asked for. set_events swaps in a new list and reports it as rows removed,
// changed and inserted. texts_of keeps the formatted rows by the event's index in the underlying
// result, so a new order of the same result finds them again, and data reads from there.
QString optional_fixed(const std::optional<double>& value) {
    return qtext(one_decimal_or_dashes(value));
}

// Whether two events read the same in a row: every value a column shows.
bool same_row(const QuakeEvent& a, const QuakeEvent& b) {
    return a.time_utc == b.time_utc && a.mag == b.mag && a.depth_km == b.depth_km &&
           a.lat == b.lat && a.lon == b.lon && a.place == b.place;
}

}  // namespace

const std::array<QuakeTableModel::Column, QuakeTableModel::COLUMNS>& QuakeTableModel::columns() {
    // The position in this table is the column number, so row_texts must fill its array in the
    // same order.
    static const std::array<Column, COLUMNS> table = {{
        {"time", "Time (UTC)", 170},
        {"mag", "Mag", 60},
        {"depth", "Depth (km)", 90},
        {"place", "Place", 520},
        {"lat", "Lat", 90},
        {"lon", "Lon", 90},
    }};
    return table;
}

void QuakeTableModel::set_events(const ShownEvents& shown) {
    // Told as rows gone, added and changed rather than as a reset, which would make the view's
    // header forget its columns and repaint, and with it everything behind it.
    const int before = static_cast<int>(row_count_);
    const int after = static_cast<int>(std::min<std::size_t>(shown.size(), MAX_ROWS));
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        row_count_ = static_cast<std::size_t>(after);
        endRemoveRows();
    }
    if (shown.result() != texts_for_) {
        texts_for_ = shown.result();
        texts_.clear();
    }
    // Of the rows kept, only those that read otherwise now are told as changed: a result whose
    // first rows are those of the one before, as most of a quiet day's are, leaves the table's
    // pixels as they were.
    const int kept = std::min(before, after);
    int first_changed = kept;
    int last_changed = -1;
    for (int row = 0; row < kept; ++row) {
        const auto i = static_cast<std::size_t>(row);
        if (same_row(rows_[i], shown[i])) continue;
        first_changed = std::min(first_changed, row);
        last_changed = row;
    }
    rows_ = shown;
    if (after > before) {
        beginInsertRows({}, before, after - 1);
        row_count_ = static_cast<std::size_t>(after);
        endInsertRows();
    }
    if (last_changed >= 0)
        emit dataChanged(index(first_changed, 0), index(last_changed, COLUMNS - 1));
}

int QuakeTableModel::rows_moved_down(const ShownEvents& shown) const {
    const std::size_t before = row_count_;
    const std::size_t after = std::min<std::size_t>(shown.size(), MAX_ROWS);
    if (before == 0 || after < 2) return 0;
    // Moved by fewer rows than were added, some rows at the end would be new.
    for (std::size_t by = std::max<std::size_t>(1, after > before ? after - before : 0); by < after;
         ++by) {
        if (!same_row(shown[by], rows_[0])) continue;
        bool moved = true;
        for (std::size_t row = by + 1; row < after && moved; ++row)
            moved = same_row(shown[row], rows_[row - by]);
        // Rows that read the same (a feed of one event many times) may match further down too;
        // the first whole match is the one taken.
        if (moved) return static_cast<int>(by);
    }
    return 0;
}

// The reference stays good while other rows are added to the map, until set_events clears it for
// another result.
const QuakeTableModel::RowTexts& QuakeTableModel::texts_of(std::size_t row) const {
    auto [texts, fresh] = texts_.try_emplace(rows_.index_in_result(row));
    if (fresh) texts->second = row_texts(rows_[row]);
    return texts->second;
}

QuakeTableModel::RowTexts QuakeTableModel::row_texts(const QuakeEvent& e) {
    return {
        qtext(fmt_ts(e.time_utc)),  optional_fixed(e.mag),
        optional_fixed(e.depth_km), qtext(e.place),
        qtext(fixed(e.lat, 3)),     qtext(fixed(e.lon, 3)),
    };
}

int QuakeTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(row_count_);
}

int QuakeTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : COLUMNS;
}

QVariant QuakeTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return texts_of(static_cast<std::size_t>(index.row()))[index.column()];
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant QuakeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= COLUMNS) return {};
    if (role == Qt::DisplayRole)
        return QString(columns()[static_cast<std::size_t>(section)].heading);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

}  // namespace nimbrel
