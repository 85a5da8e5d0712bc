// SPDX-License-Identifier: GPL-3.0-or-later
#include "quakes_tab.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "foundation/quake_text.h"
#include "quake_table_model.h"
#include "widgets/button_row.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/step_field.h"
#include "widgets/style_sheet.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

constexpr int PLACE_COLUMN = 3;

}  // namespace

QuakesTab::QuakesTab(const QString& threshold_text, QWidget* parent) : QFrame(parent) {
    QGridLayout* grid = page_grid(this);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);
    grid->addWidget(controls_card(threshold_text), 0, 0);
    grid->addWidget(events_card(), 1, 0);

    const SelectionStrip strip = make_selection_strip(this, "quake_details");
    quake_details_ = strip.details;
    grid->addWidget(strip.frame, 2, 0);
}

QFrame* QuakesTab::controls_card(const QString& threshold_text) {
    auto [controls, controls_body] = make_card(this, "Earthquake Feed Controls");
    auto* controls_column = fill_with<QVBoxLayout>(controls_body, 10);
    auto* row_frame = new QFrame(controls_body);
    set_style_name(row_frame, "Card.TFrame");
    auto* row = fill_with<QHBoxLayout>(row_frame);
    const ButtonEntry<QuakesTab> buttons[] = {
        {"Refresh Earthquakes", "btn_refresh_quakes", "Accent.TButton",
         &QuakesTab::refresh_requested},
        {"Copy Selected URL", "btn_copy_quake_url", "TButton", &QuakesTab::copy_url_requested},
    };
    add_buttons(row, row_frame, this, buttons, 8);
    mag_spin_ = make_step_field(MAGNITUDE_STEPS, 6, row_frame, "mag_spin", "Mag Alert Threshold",
                                threshold_text);
    connect(mag_spin_, &StepField::stepped, this, &QuakesTab::threshold_stepped);
    row->addSpacing(18);
    row->addWidget(make_label("Mag Alert Threshold:", row_frame, "Card.TLabel"));
    row->addSpacing(6);
    row->addWidget(mag_spin_);
    row->addStretch(1);
    controls_column->addWidget(row_frame);
    q_fetched_ = make_label("Fetched: --", controls_body, "Card.TLabel", "q_fetched");
    set_own_color(q_fetched_, C_MUTED);
    set_own_font(q_fetched_, FONT_MONO);
    controls_column->addWidget(q_fetched_, 0, Qt::AlignLeft);

    return controls;
}

QFrame* QuakesTab::events_card() {
    auto [events, events_body] = make_card(this, "Earthquake Events (Last 24h)");
    auto* table_grid = fill_with<QGridLayout>(events_body);
    model_ = new QuakeTableModel(this);
    // A table view, so that screen readers announce a table of rows and columns; it looks like
    // a list of rows: no grid, no row numbers, whole rows selected.
    quake_tree_ = new QTableView(events_body);
    quake_tree_->setObjectName("quake_tree");
    quake_tree_->setAccessibleName("Earthquake Events (Last 24h)");
    quake_tree_->setModel(model_);
    quake_tree_->setShowGrid(false);
    quake_tree_->setWordWrap(false);
    quake_tree_->setCornerButtonEnabled(false);
    quake_tree_->verticalHeader()->hide();
    quake_tree_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    quake_tree_->verticalHeader()->setDefaultSectionSize(table_row_height());
    quake_tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    quake_tree_->setSortingEnabled(false);
    quake_tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    quake_tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    quake_tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* header = quake_tree_->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Fitting a column to its contents measures the rows in view only, not all 500.
    header->setResizeContentsPrecision(0);
    for (int i = 0; i < QuakeTableModel::COLUMNS; ++i)
        header->resizeSection(i, QuakeTableModel::columns()[static_cast<std::size_t>(i)].width);
    // The place takes whatever width the five fixed columns leave.
    header->setSectionResizeMode(PLACE_COLUMN, QHeaderView::Stretch);
    table_grid->addWidget(quake_tree_, 0, 0);
    connect(quake_tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QuakesTab::selection_changed);
    // A rebuild drops the selection without Qt reporting it; report it, so the details line
    // never describes an event that has left the table.
    connect(model_, &QAbstractItemModel::modelReset, this, &QuakesTab::selection_changed);
    return events;
}

void QuakesTab::show_events(const std::vector<QuakeEvent>& events) {
    model_->set_events(events);
    // The given widths are the least a column gets: one whose text needs more in the font at
    // hand (the time, with a wider fallback font) grows to fit rather than cutting it.
    QHeaderView* header = quake_tree_->horizontalHeader();
    for (int i = 0; i < QuakeTableModel::COLUMNS; ++i) {
        if (i == PLACE_COLUMN) continue;
        const int given = QuakeTableModel::columns()[static_cast<std::size_t>(i)].width;
        quake_tree_->resizeColumnToContents(i);
        if (header->sectionSize(i) < given) header->resizeSection(i, given);
    }
}

void QuakesTab::show_fetched(const QString& timestamp) {
    q_fetched_->setText("Fetched: " + timestamp);
}

std::optional<int> QuakesTab::selected_row() const {
    const QModelIndexList rows = quake_tree_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    const int row = rows.constFirst().row();
    if (row < 0 || row >= model_->rowCount()) return std::nullopt;
    return row;
}

bool QuakesTab::select_row(std::size_t row) {
    QItemSelectionModel* selection = quake_tree_->selectionModel();
    if (row >= static_cast<std::size_t>(model_->rowCount())) {
        selection->clearSelection();
        return false;
    }
    const QModelIndex index = model_->index(static_cast<int>(row), 0);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    quake_tree_->scrollTo(index);
    return true;
}

void QuakesTab::show_selection(const QuakeEvent* event) {
    if (event == nullptr) {
        quake_details_->setText(SELECTION_NONE);
        return;
    }
    quake_details_->setText(QString::fromStdString(quake_selection_text(*event)));
}

QString QuakesTab::threshold_text() const {
    return mag_spin_->text();
}

void QuakesTab::set_threshold_text(const QString& text) {
    mag_spin_->set_text(text);
}

}  // namespace nimbrel
