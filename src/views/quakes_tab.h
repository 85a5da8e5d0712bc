// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <optional>
#include <vector>

#include "foundation/records.h"

class QLabel;
class QTableView;

namespace nimbrel {

class QuakeTableModel;
class StepField;

// The Earthquakes tab: feed controls with the threshold field, the table of the newest events
// and the details line of the selected one.
class QuakesTab : public QFrame {
    Q_OBJECT

  public:
    explicit QuakesTab(const QString& threshold_text, QWidget* parent = nullptr);

    // Rebuilds the table from the newest events; no row is selected afterwards.
    void show_events(const std::vector<QuakeEvent>& events);
    void show_fetched(const QString& timestamp);
    // The selected row's position in display order, if a row is selected.
    std::optional<int> selected_row() const;
    // Selects a row as a click would, scrolled into view, and returns true; an index beyond the
    // rows clears the selection instead and returns false.
    bool select_row(std::size_t row);
    // The details line for one event, or "Selection: none" for nullptr.
    void show_selection(const QuakeEvent* event);

    QString threshold_text() const;
    void set_threshold_text(const QString& text);

  signals:
    void refresh_requested();
    void copy_url_requested();
    // A step of the threshold field; the field already holds the new value.
    void threshold_stepped();
    void selection_changed();

  private:
    QFrame* controls_card(const QString& threshold_text);
    QFrame* events_card();

    StepField* mag_spin_;
    QLabel* q_fetched_;
    QTableView* quake_tree_;
    QuakeTableModel* model_;
    QLabel* quake_details_;
};

}  // namespace nimbrel
