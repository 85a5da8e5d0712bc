// SPDX-License-Identifier: GPL-3.0-or-later
#include "places_card.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>

#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/plain_table.h"
#include "widgets/qt_text.h"
#include "widgets/style_sheet.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

constexpr int COLUMNS = 7;
constexpr int WEATHER_COLUMN = 3;
constexpr int ALERT_COLUMN = 6;

}  // namespace

PlacesCard::PlacesCard(QWidget* parent) : QFrame(parent) {
    setObjectName("places_card");
    auto* column = fill_with<QVBoxLayout>(this);
    auto [card, body] = make_card(this, "Places");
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
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView* header = table_->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(WEATHER_COLUMN, QHeaderView::Stretch);
    connect(table_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit place_chosen(index.row()); });
    connect(table_, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emit place_chosen(index.row()); });
    lines->addWidget(table_);
}

void PlacesCard::show_places(const std::vector<PlaceLine>& lines) {
    model_->setRowCount(static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PlaceLine& line = lines[i];
        const auto row = static_cast<int>(i);
        const QString texts[COLUMNS] = {qtext(line.label),
                                        qtext(line.temperature),
                                        qtext(line.wind),
                                        qtext(line.weather),
                                        qtext(line.warnings),
                                        qtext(line.shaking),
                                        line.alert.empty() ? QString() : QString("Alert")};
        for (int column = 0; column < COLUMNS; ++column) {
            auto* item = new QStandardItem(texts[column]);
            if (line.watched && column == 0) item->setToolTip("The watched place");
            if (column == ALERT_COLUMN && !line.alert.empty()) {
                item->setToolTip(qtext(line.alert));
                item->setForeground(QColor(C_WARN));
            }
            model_->setItem(row, column, item);
        }
    }
    // As tall as its rows: the card holds at most ten.
    table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() +
                           table_row_height() * std::max<int>(1, model_->rowCount()) + 2);
}

int PlacesCard::row_count() const {
    return model_->rowCount();
}

}  // namespace nimbrel
