// SPDX-License-Identifier: GPL-3.0-or-later
#include "places_card.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/plain_table.h"
#include "widgets/plain_tip.h"
#include "widgets/qt_text.h"
#include "widgets/style_sheet.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

// Shows the places as a read-only table in a titled card, and turns a click or an activation on a
// row into place_chosen with that row's number. The constructor sets up the model, the table and
// the widths that never depend on the data. show_places then compares every cell with what the
// model holds, writes only the differences and notes which columns got new texts, so that
// fit_column runs for those alone. Rows keep the order of the given lines, so the emitted number
// is an index into the vector last shown.
constexpr int COLUMNS = 7;
// These indexes count from zero in the order of the header labels and of the texts array in
// show_places. Moving a column means changing those two as well, and the plain column numbers
// given to fit_column and to the tips.
constexpr int WEATHER_COLUMN = 3;
constexpr int ALERT_COLUMN = 6;

}  // namespace

PlacesCard::PlacesCard(QWidget* parent) : QFrame(parent) {
    setObjectName("places_card");
    auto* column = fill_with<QVBoxLayout>(this);
    auto [card, body] = make_card(this, "Places");
    as_of_ = add_card_note(card, "places_as_of");
    column->addWidget(card);
    auto* lines = fill_with<QVBoxLayout>(body);
    model_ = new QStandardItemModel(0, COLUMNS, this);
    model_->setHorizontalHeaderLabels(
        {"Place", "Temp", "Wind", "Weather", "Warnings", "Shaking", "Alert"});
    table_ = new PlainTable(body);
    table_->setObjectName("places_table");
    table_->setAccessibleName("Places");
    table_->setModel(model_);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->setCornerButtonEnabled(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_row_height());
    // Every column as wide as its texts: where the card is narrower the table scrolls, and the
    // scroll bar says so.
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(table_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            &PlacesCard::fit_height);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    // Qt would fit the columns to their contents on every change of any cell, laying the table
    // out and repainting it whole; here a column is fitted only when its own texts changed, and
    // the temperature and the wind, which change with every reading, are as wide as their
    // widest text from the start.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(true);
    fit_column(1, {"-88.8 \u00b0F"});
    fit_column(2, {"888 km/h", "888 mph", "88.8 m/s", "888 kn", "12 Bft"});
    fit_column(ALERT_COLUMN, {"Alert"});
    connect(table_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit place_chosen(index.row()); });
    connect(table_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit place_chosen(index.row()); });
    lines->addWidget(table_);
}

// The width is worked out afresh each time, so a column can shrink as well as grow. With a caption
// hint of 60 and texts 40 and 70 pixels wide, it becomes 70 + 16 = 86; with no texts it stays at
// 60.
void PlacesCard::fit_column(int column, const QStringList& texts) {
    QHeaderView* header = table_->horizontalHeader();
    const QFontMetrics metrics(table_->font());
    int width = header->sectionSizeHint(column);
    for (const QString& text : texts) width = std::max(width, metrics.horizontalAdvance(text) + 16);
    if (header->sectionSize(column) != width) header->resizeSection(column, width);
}

void PlacesCard::show_as_of(const QString& note) {
    show_note(as_of_, note);
}

void PlacesCard::show_places(const std::vector<PlaceLine>& lines) {
    const int rows = static_cast<int>(lines.size());
    const bool new_count = rows != model_->rowCount();
    model_->setRowCount(rows);
    // Each answer of a place changes a cell or two, if any: only those are set, so that the
    // table repaints them alone rather than every cell for every answer.
    bool changed[COLUMNS] = {};
    const auto put = [&](int row, int column, const QString& text, const QString& tip,
                         const QColor& color) {
        changed[column] = put_cell(row, column, text, tip, color) || changed[column];
    };
    for (int row = 0; row < rows; ++row) {
        const PlaceLine& line = lines[static_cast<std::size_t>(row)];
        const QString texts[COLUMNS] = {qtext(line.label),
                                        qtext(line.temperature),
                                        qtext(line.wind),
                                        qtext(line.weather),
                                        qtext(line.warnings),
                                        qtext(line.shaking),
                                        line.alert.empty() ? QString() : QString("Alert")};
        for (int column = 0; column < COLUMNS; ++column) {
            // A cell's whole text on hover, should the column be cut.
            QString tip = texts[column];
            if (column == 0 && line.watched) tip = "The watched place";
            if (column == ALERT_COLUMN) tip = qtext(line.alert);
            const bool marked = column == ALERT_COLUMN && !line.alert.empty();
            put(row, column, texts[column], tip, marked ? QColor(C_WARN) : QColor());
        }
    }
    for (int column : {0, WEATHER_COLUMN, 4, 5}) {
        if (!changed[column] && !new_count) continue;
        QStringList texts;
        for (int row = 0; row < rows; ++row) texts << model_->item(row, column)->text();
        fit_column(column, texts);
    }
    if (new_count) fit_height();
}

void PlacesCard::fit_height() {
    // As tall as its rows (the card holds at most ten), and the scroll bar while it shows.
    const QScrollBar* across = table_->horizontalScrollBar();
    const int bar = across->maximum() > 0 ? across->sizeHint().height() : 0;
    table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() +
                           table_row_height() * std::max<int>(1, model_->rowCount()) + 2 + bar);
}

bool PlacesCard::put_cell(int row, int column, const QString& text, const QString& tip,
                          const QColor& color) {
    QStandardItem* item = model_->item(row, column);
    if (item == nullptr) {
        item = new QStandardItem;
        model_->setItem(row, column, item);
    }
    const bool text_changed = item->text() != text;
    if (text_changed) item->setText(text);
    if (const QString shown = plain_tip(tip); item->toolTip() != shown) item->setToolTip(shown);
    const QVariant had = item->data(Qt::ForegroundRole);
    if (color.isValid() != had.isValid() ||
        (color.isValid() && had.value<QBrush>().color() != color))
        item->setData(color.isValid() ? QVariant(QBrush(color)) : QVariant(), Qt::ForegroundRole);
    return text_changed;
}

int PlacesCard::row_count() const {
    return model_->rowCount();
}

}  // namespace nimbrel
