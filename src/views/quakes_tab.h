// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <optional>
#include <vector>

#include "foundation/quakes/quake_arrangement.h"
#include "foundation/quakes/quake_feed.h"
#include "foundation/quakes/shown_events.h"
#include "foundation/records.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace nimbrel {

class QuakeTableModel;
class PlainTable;
class StepField;
class WrappingLabel;

// The Earthquakes tab: feed controls with the feed (or the archive, within a span of days), the
// order and the threshold, the table of the events shown (filtered by the row above it), their
// export, and the details line of the selected one.
class QuakesTab : public QFrame {
    Q_OBJECT

  public:
    QuakesTab(const QString& threshold_text, QuakeFeed feed, bool archive = false,
              QWidget* parent = nullptr);

    // Rebuilds the table from the events shown, at most the table's limit of them, of `total`
    // in the result; `matching` says how many pass the filter where the events shown are a
    // page of them (none: all of them are given). No row is selected afterwards.
    void show_events(const ShownEvents& shown, std::size_t total,
                     std::optional<std::size_t> matching = std::nullopt);
    void show_fetched(const QString& timestamp);
    // The selected row's position in display order, if a row is selected.
    std::optional<int> selected_row() const;
    // Selects a row as a click would, scrolled into view, and returns true; none, or an index
    // beyond the rows, clears the selection instead and returns false.
    bool select_row(std::optional<std::size_t> row);
    // The details line for one event, with the shaking expected at the place after it (empty:
    // none), or "Selection: none" for nullptr.
    void show_selection(const QuakeEvent* event, const std::string& shaking_here = {});

    QString threshold_text() const;
    void set_threshold_text(const QString& text);
    // Shows the threshold, unless the field holds that number already (as the step that set it
    // wrote it).
    void show_threshold(double magnitude);

    // What the drop-down lists and the filter row hold. While the archive is chosen, the feed is
    // the level chosen with the period chosen before.
    QuakeFeed feed() const;
    bool archive_chosen() const { return archive_; }
    // The days the archive is shown within (UTC, each end open when its field is empty); a field
    // that holds no date counts as empty, and is marked.
    std::optional<std::chrono::sys_days> range_from() const;
    std::optional<std::chrono::sys_days> range_to() const;
    // Marks the events card as showing what the archive last knew of the feed, fetched at
    // `as_of`; none: this run's result (or nothing yet).
    void show_as_of(const std::optional<TimePoint>& as_of);
    QuakeOrder order() const;
    QuakeFilter filter() const;
    // Empties the filter row; filter_changed follows when it held something.
    void clear_filter();
    // Puts the keyboard in the place filter with its text selected, to type over.
    void focus_place_filter();
    // The places the distances and the shaking may be measured from (the watched one first), and
    // the one they are; the chooser is shown only when there is more than one.
    void show_place_choices(const QStringList& labels, int current);

  signals:
    void refresh_requested();
    void copy_url_requested();
    // "Open Event Page", a double click or Return on a row.
    void open_requested();
    // A step of the threshold field; the field already holds the new value.
    void threshold_stepped();
    void selection_changed();
    void feed_chosen();
    // A day of the archive's span was typed (Return, or the field left).
    void range_changed();
    void export_csv_requested();
    void export_geojson_requested();
    void order_chosen();
    void filter_changed();
    // A place of the chooser picked: its row, 0 for the watched place.
    void place_chosen(int row);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QFrame* controls_card(const QString& threshold_text, QuakeFeed feed);
    QFrame* choices_row(QWidget* parent, QuakeFeed feed);
    QFrame* events_card();
    QFrame* filter_row(QWidget* parent);
    QLineEdit* day_field(QWidget* parent, const char* name, const QString& accessible_name);
    void show_title();
    // The period list's choice: a feed's period, or the archive after them.
    void period_chosen(int index);
    // The archive's span, offered while the archive is chosen.
    void show_range();
    void fit_columns();

    StepField* mag_spin_;
    QComboBox* period_;
    QComboBox* level_;
    // The period of the feed fetched, kept while the archive is shown.
    QuakePeriod live_period_ = QuakePeriod::Day;
    bool archive_ = false;
    QLabel* range_caption_;
    QLineEdit* range_from_;
    QLabel* range_and_;
    QLineEdit* range_to_;
    QLabel* as_of_note_;
    QComboBox* place_choice_ = nullptr;
    QLabel* place_caption_ = nullptr;
    QComboBox* sort_;
    QLabel* q_fetched_;
    QLabel* events_title_;
    QLineEdit* place_filter_;
    StepField* mag_filter_;
    QCheckBox* felt_filter_;
    QLabel* showing_;
    PlainTable* quake_tree_;
    QuakeTableModel* model_;
    WrappingLabel* quake_details_;
    bool columns_fitted_ = true;
    // The headings' own widths, measured once.
    std::vector<int> heading_widths_;
};

}  // namespace nimbrel
