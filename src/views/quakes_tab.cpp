// SPDX-License-Identifier: GPL-3.0-or-later
#include "quakes_tab.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <algorithm>
#include <cmath>

#include "foundation/quakes/quake_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "quake_table_model.h"
#include "widgets/button_row.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/plain_table.h"
#include "widgets/qt_text.h"
#include "widgets/steady_label.h"
#include "widgets/step_field.h"
#include "widgets/style_sheet.h"
#include "widgets/theme.h"
#include "widgets/wrapping_label.h"

namespace nimbrel {

namespace {

// Builds the Earthquakes tab, turns what the user does there into signals, and shows the results
// handed back to it. The constructor stacks a controls card, an events card and a details strip,
// and the builders fill the member pointers that the other methods use. Requests go out as
// signals; feed(), order(), filter() and the two range methods then read the widgets afresh, so
// only the archive flag and the last live period are kept beside them. Events come back through
// show_events, which drops the selection, replaces the model's rows and fits the columns, at once
// when the table is visible and otherwise in showEvent.
constexpr int PLACE_COLUMN = 3;

// The captions keep the array's order. feed() and period_chosen cast a drop-down's index straight
// to the enum, so the arrays and their enums must run in the same order.
template <std::size_t N>
QStringList captions(const std::array<QuakeFeedPart, N>& parts) {
    QStringList list;
    for (const QuakeFeedPart& part : parts) list << part.caption;
    return list;
}

// "Showing N of M", and where the table lists fewer rows than that, how many.
QString showing_text(std::size_t shown, std::size_t all) {
    // Both counts are of events, not of table rows: 620 shown of 812 reads "Showing 620 of 812",
    // although the table stops at MAX_ROWS.
    QString text = QString("Showing %1 of %2").arg(shown).arg(all);
    // Exactly 500 shown adds nothing; 501 adds the note that the table lists the first 500. The
    // cast keeps the comparison between unsigned numbers.
    if (shown > static_cast<std::size_t>(QuakeTableModel::MAX_ROWS))
        text += QString(" (the table lists the first %1)").arg(QuakeTableModel::MAX_ROWS);
    return text;
}

// A day typed as ISO 8601 ("2026-12-17"); none for anything else.
std::optional<std::chrono::sys_days> day_of(const QString& text) {
    // Spaces around the day are ignored, while a day the calendar lacks, such as 2026-02-30, gives
    // an invalid date and so none. As an example of the conversion below, 1970-01-02 is Julian day
    // 2440589, which becomes day 1 of the system clock.
    const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (!date.isValid()) return std::nullopt;
    // Julian day 2440588 is 1970-01-01, where the system clock's days start.
    return std::chrono::sys_days(std::chrono::days(date.toJulianDay() - 2440588));
}

}  // namespace

// The order here matters. archive_ and live_period_ are set before the body because choices_row
// reads archive_ to preset the period list and to show or hide the span. controls_card runs before
// events_card because the latter ends in show_title, which reads level_ through feed().
QuakesTab::QuakesTab(const QString& threshold_text, QuakeFeed feed, bool archive, QWidget* parent)
    : QFrame(parent), live_period_(feed.period), archive_(archive) {
    QGridLayout* grid = page_grid(this);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    // Only the events row takes spare height, so a taller window gives the table more rows while
    // the controls and the details strip keep their size.
    grid->setRowStretch(1, 1);
    grid->addWidget(controls_card(threshold_text, feed), 0, 0);
    grid->addWidget(events_card(), 1, 0);

    // The strip's frame goes into the grid; its details label is kept because show_selection
    // writes to it.
    const SelectionStrip strip = make_selection_strip(this, "quake_details");
    quake_details_ = strip.details;
    grid->addWidget(strip.frame, 2, 0);
}

QFrame* QuakesTab::controls_card(const QString& threshold_text, QuakeFeed feed) {
    auto [controls, controls_body] = make_card(this, "Earthquake Feed Controls");
    auto* controls_column = fill_with<QVBoxLayout>(controls_body, 10);
    auto* row_frame = new QFrame(controls_body);
    set_style_name(row_frame, "Card.TFrame");
    auto* row = fill_with<QHBoxLayout>(row_frame);
    // Each entry names the signal its button stands for. The tab itself neither fetches nor opens
    // anything: whoever is connected does, and asks selected_row() where a row is needed.
    const ButtonEntry<QuakesTab> buttons[] = {
        {"Refresh Earthquakes", "btn_refresh_quakes", "Accent.TButton",
         &QuakesTab::refresh_requested},
        {"Copy Selected URL", "btn_copy_quake_url", "TButton", &QuakesTab::copy_url_requested},
        {"Open Event Page", "btn_open_quake_page", "TButton", &QuakesTab::open_requested},
    };
    add_buttons(row, row_frame, this, buttons, 8);
    mag_spin_ = make_step_field(MAGNITUDE_STEPS, 6, row_frame, "mag_spin", "Mag Alert Threshold",
                                threshold_text);
    // Only steps are reported from this field. No signal is connected for typing, so a typed
    // threshold is read with threshold_text().
    connect(mag_spin_, &StepField::stepped, this, &QuakesTab::threshold_stepped);
    row->addSpacing(18);
    row->addWidget(make_label("Mag Alert Threshold:", row_frame, "Card.TLabel"));
    row->addSpacing(6);
    row->addWidget(mag_spin_);
    row->addStretch(1);
    controls_column->addWidget(row_frame);
    controls_column->addWidget(choices_row(controls_body, feed));
    // The dashes stand until show_fetched replaces the whole text, prefix included.
    q_fetched_ = make_status_label("Fetched: --", controls_body, "q_fetched");
    controls_column->addWidget(q_fetched_, 0, Qt::AlignLeft);

    return controls;
}

QFrame* QuakesTab::choices_row(QWidget* parent, QuakeFeed feed) {
    auto* frame = new QFrame(parent);
    set_style_name(frame, "Card.TFrame");
    auto* row = fill_with<QHBoxLayout>(frame);
    // The archive is no QuakePeriod but one more entry after the periods, so its index equals
    // QUAKE_PERIODS.size(). The preset below and period_chosen both rely on it staying last.
    period_ = make_choice(captions(QUAKE_PERIODS) << ARCHIVE_PERIOD_CAPTION, frame, "quake_period",
                          "Feed period");
    level_ = make_choice(captions(QUAKE_LEVELS), frame, "quake_level", "Feed magnitude");
    // With four periods, for example, indices 0 to 3 would be the live feeds and 4 the archive.
    // The feed's period is not lost when the archive is preset: the constructor has put it in
    // live_period_.
    period_->setCurrentIndex(archive_ ? static_cast<int>(QUAKE_PERIODS.size())
                                      : static_cast<int>(feed.period));
    level_->setCurrentIndex(static_cast<int>(feed.level));
    QStringList orders;
    // order() casts the chosen index to QuakeOrder, so the captions have to follow the enum's
    // order.
    for (const char* caption : QUAKE_ORDER_CAPTIONS) orders << caption;
    sort_ = make_choice(orders, frame, "quake_sort", "Sort");
    // Only what the user picks: the lists are set before these connections.
    connect(period_, &QComboBox::activated, this, &QuakesTab::period_chosen);
    // The title names the level, so it is rewritten before feed_chosen goes out and the card
    // already carries the new choice when listeners act on it.
    connect(level_, &QComboBox::activated, this, [this] {
        show_title();
        emit feed_chosen();
    });
    // The archive's span, offered while it is shown.
    range_caption_ = make_label("Between:", frame, "Card.TLabel");
    range_from_ = day_field(frame, "quake_range_from", "Archive from day");
    range_and_ = make_label("and", frame, "Card.TLabel");
    range_to_ = day_field(frame, "quake_range_to", "Archive to day");
    connect(sort_, &QComboBox::activated, this, &QuakesTab::order_chosen);
    // The list starts empty and, like its caption, hidden; show_place_choices fills it and decides
    // whether the two are seen.
    place_choice_ = make_choice({}, frame, "quake_place_var", "Measured from");
    connect(place_choice_, &QComboBox::activated, this, &QuakesTab::place_chosen);
    place_caption_ = make_label("From:", frame, "Card.TLabel");
    place_caption_->setBuddy(place_choice_);
    unseen_caption(level_);

    QLabel* feed_caption = make_label("Feed:", frame, "Card.TLabel");
    feed_caption->setBuddy(period_);
    row->addWidget(feed_caption);
    row->addSpacing(6);
    row->addWidget(period_);
    row->addSpacing(6);
    row->addWidget(level_);
    row->addSpacing(12);
    row->addWidget(range_caption_);
    row->addSpacing(6);
    row->addWidget(range_from_);
    row->addSpacing(6);
    row->addWidget(range_and_);
    row->addSpacing(6);
    row->addWidget(range_to_);
    // The list's type is spelled out because the four pointers are of two classes, from which a
    // bare braced list could not deduce one.
    for (QWidget* w :
         std::initializer_list<QWidget*>{range_caption_, range_from_, range_and_, range_to_})
        w->setVisible(archive_);
    row->addSpacing(6);
    QLabel* sort_caption = make_label("Sort:", frame, "Card.TLabel");
    sort_caption->setBuddy(sort_);
    row->addWidget(sort_caption);
    row->addSpacing(6);
    row->addWidget(sort_);
    row->addSpacing(18);
    row->addWidget(place_caption_);
    row->addSpacing(6);
    row->addWidget(place_choice_);
    place_caption_->hide();
    place_choice_->hide();
    row->addStretch(1);
    return frame;
}

// Makes one end of the archive's span. Leaving the field, Return and Escape all end in the same
// handler, which marks the text and emits range_changed; the day itself is not stored but parsed
// again by range_from() or range_to().
QLineEdit* QuakesTab::day_field(QWidget* parent, const char* name, const QString& accessible_name) {
    QLineEdit* field = make_entry("", 11, parent, name, accessible_name);
    field->setPlaceholderText("any day");
    field->setToolTip("A day as 2026-12-17 (UTC); empty: no end (Escape clears)");
    // The field pointer is captured by value: the handler is copied into two connections that
    // outlive this call.
    const auto changed = [this, field] {
        // A text that is no day is marked and counts as none.
        const bool bad = !field->text().trimmed().isEmpty() && !day_of(field->text());
        // The normal colour is set as well as the bad one, so that a corrected or emptied field
        // loses its mark.
        set_own_color(field, bad ? C_BAD : C_FG);
        emit range_changed();
    };
    connect(field, &QLineEdit::editingFinished, this, changed);
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Escape), field);
    // The shortcut answers only while this very field has the keyboard. With a wider context the
    // Escape shortcuts of the tab's fields would compete for the same key.
    clear->setContext(Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, this, [field, changed] {
        // An empty field has nothing to clear, so Escape there does not announce a change of span.
        if (field->text().isEmpty()) return;
        field->clear();
        // Clearing from code does not emit editingFinished, so the handler is called by hand; it
        // also takes off the mark of a bad day.
        changed();
    });
    return field;
}

void QuakesTab::show_range() {
    for (QWidget* w : {static_cast<QWidget*>(range_caption_), static_cast<QWidget*>(range_from_),
                       static_cast<QWidget*>(range_and_), static_cast<QWidget*>(range_to_)})
        w->setVisible(archive_);
}

// Runs only when the user picks an entry, since it is connected to activated. The span fields
// follow the choice, then the title, and feed_chosen goes out last, when archive_chosen() and
// feed() already answer for the new choice.
void QuakesTab::period_chosen(int index) {
    archive_ = index == static_cast<int>(QUAKE_PERIODS.size());
    // The archive's index names no period and must not be cast. Leaving live_period_ alone means
    // that feed() still gives the period picked before: picking index 1 and then the archive keeps
    // period 1.
    if (!archive_) live_period_ = static_cast<QuakePeriod>(index);
    for (QWidget* w :
         std::initializer_list<QWidget*>{range_caption_, range_from_, range_and_, range_to_})
        w->setVisible(archive_);
    show_title();
    emit feed_chosen();
}

// None stands for an empty field as well as for a text that is no day; the two differ only in the
// colour the field was given.
std::optional<std::chrono::sys_days> QuakesTab::range_from() const {
    return day_of(range_from_->text());
}

std::optional<std::chrono::sys_days> QuakesTab::range_to() const {
    return day_of(range_to_->text());
}

void QuakesTab::show_as_of(const std::optional<TimePoint>& as_of) {
    show_note(as_of_note_, as_of ? qtext(as_of_text(*as_of)) : QString());
}

// With one label or none there is nothing to choose, so list and caption are hidden together.
// Refilling the list does not emit place_chosen, as that is connected to activated, which only the
// user's picks cause.
void QuakesTab::show_place_choices(const QStringList& labels, int current) {
    set_choices(place_choice_, labels, current);
    place_choice_->setVisible(labels.size() > 1);
    place_caption_->setVisible(labels.size() > 1);
}

QFrame* QuakesTab::events_card() {
    auto [events, events_body] = make_card(this, "Earthquake Events (Last 24h)");
    events_title_ = card_title(events);
    as_of_note_ = add_card_note(events, "q_as_of");
    // The export acts on what the card shows: at the right of its title.
    auto* title_row = qobject_cast<QBoxLayout*>(events_title_->parentWidget()->layout());
    const ButtonEntry<QuakesTab> exports[] = {
        {"Export Events (CSV)", "btn_export_events_csv", "TButton",
         &QuakesTab::export_csv_requested},
        {"Export Events (GeoJSON)", "btn_export_events_geojson", "TButton",
         &QuakesTab::export_geojson_requested},
    };
    // title_row must be a box layout: the cast above gives null for another kind, and it is used
    // directly from here on.
    title_row->addSpacing(12);
    // The buttons come back in the order of the entries above, which the two tooltips below rely
    // on: 0 is CSV, 1 is GeoJSON.
    const auto buttons = add_buttons(title_row, events_title_->parentWidget(), this, exports, 8);
    buttons[0]->setToolTip("Every event the table shows, filtered and sorted, as a spreadsheet");
    buttons[1]->setToolTip("Every event the table shows, filtered and sorted, as GeoJSON");
    auto* table_grid = fill_with<QGridLayout>(events_body);
    table_grid->setVerticalSpacing(8);
    table_grid->addWidget(filter_row(events_body), 0, 0);
    // The model is owned by the tab, as its parent, and has to exist before setModel. The
    // selection signal further down can be connected only after setModel, since that call gives
    // the view its selection model.
    model_ = new QuakeTableModel(this);
    // A table view, so that screen readers announce a table of rows and columns; it looks like
    // a list of rows: no grid, no row numbers, whole rows selected.
    quake_tree_ = new PlainTable(events_body);
    quake_tree_->setObjectName("quake_tree");
    quake_tree_->setModel(model_);
    quake_tree_->setShowGrid(false);
    quake_tree_->setWordWrap(false);
    quake_tree_->setCornerButtonEnabled(false);
    quake_tree_->verticalHeader()->hide();
    // Rows of one fixed height spare the view from measuring each row's contents.
    quake_tree_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    quake_tree_->verticalHeader()->setDefaultSectionSize(table_row_height());
    quake_tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    quake_tree_->setSortingEnabled(false);
    quake_tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    quake_tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A scroll bar that is always there keeps the width for the columns the same for short and
    // long results; one that came and went would resize the stretched place column.
    quake_tree_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView* header = quake_tree_->horizontalHeader();
    // The order is chosen in the Sort list and arrives with the events, so a click on a heading
    // must do nothing.
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    // Fitting a column to its contents measures the rows in view only, not all 500.
    header->setResizeContentsPrecision(0);
    // These are the starting widths; fit_columns may widen them once there are texts to measure.
    for (int i = 0; i < QuakeTableModel::COLUMNS; ++i)
        header->resizeSection(i, QuakeTableModel::columns()[static_cast<std::size_t>(i)].width);
    // The place takes whatever width the five fixed columns leave.
    header->setSectionResizeMode(PLACE_COLUMN, QHeaderView::Stretch);
    table_grid->addWidget(quake_tree_, 1, 0);
    table_grid->setRowStretch(1, 1);
    connect(quake_tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QuakesTab::selection_changed);
    // A rebuild drops the selection without Qt reporting it; report it, so the details line
    // never describes an event that has left the table.
    connect(model_, &QAbstractItemModel::modelReset, this, &QuakesTab::selection_changed);
    // Not `activated`: on desktops that open items with one click, a click would open a page.
    connect(quake_tree_, &QAbstractItemView::doubleClicked, this, &QuakesTab::open_requested);
    // Lets eventFilter see the table's key presses before the table does, for Return to open an
    // event.
    quake_tree_->installEventFilter(this);
    // Comes last because show_title writes to both the title label and the table, which exist only
    // now.
    show_title();
    return events;
}

// Builds the row whose fields filter() reads. Each of them ends in filter_changed, which carries
// no values, so a listener asks filter() for the whole state.
QFrame* QuakesTab::filter_row(QWidget* parent) {
    auto* frame = new QFrame(parent);
    set_style_name(frame, "Card.TFrame");
    auto* row = fill_with<QHBoxLayout>(frame);
    place_filter_ = make_entry("", 24, frame, "quake_filter_place", "Place contains");
    place_filter_->setPlaceholderText("any place");
    place_filter_->setClearButtonEnabled(true);
    // The place filter reports every change of its text, while the magnitude below waits for a
    // step or for the end of editing, so a half-typed number does not filter.
    connect(place_filter_, &QLineEdit::textChanged, this, &QuakesTab::filter_changed);
    mag_filter_ = make_step_field(MAGNITUDE_STEPS, 6, frame, "quake_filter_mag",
                                  "Minimum magnitude shown", "");
    connect(mag_filter_, &StepField::stepped, this, &QuakesTab::filter_changed);
    connect(mag_filter_, &StepField::editingFinished, this, &QuakesTab::filter_changed);
    // Escape empties the field it is pressed in.
    place_filter_->setToolTip(
        QString("Events whose place contains this text (%1; Escape clears)")
            .arg(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
    // Clearing the line edit emits textChanged, and with it filter_changed, only if it held text,
    // so this field needs no test of its own.
    auto* clear_place = new QShortcut(QKeySequence(Qt::Key_Escape), place_filter_);
    clear_place->setContext(Qt::WidgetShortcut);
    connect(clear_place, &QShortcut::activated, place_filter_, &QLineEdit::clear);
    mag_filter_->setToolTip("Events of at least this magnitude (Escape clears)");
    auto* clear_mag = new QShortcut(QKeySequence(Qt::Key_Escape), mag_filter_);
    // The wider context also covers the children of the step field, so Escape works when the
    // keyboard is in one of them.
    clear_mag->setContext(Qt::WidgetWithChildrenShortcut);
    connect(clear_mag, &QShortcut::activated, this, [this] {
        // Without this test Escape in an empty field would report a filter change that did not
        // happen.
        if (mag_filter_->text().isEmpty()) return;
        mag_filter_->set_text("");
        emit filter_changed();
    });
    felt_filter_ = new QCheckBox("Felt here only", frame);
    felt_filter_->setObjectName("quake_filter_felt");
    felt_filter_->setToolTip(
        "Only events whose shaking is expected to be felt at the watched "
        "place (intensity II or more)");
    connect(felt_filter_, &QCheckBox::toggled, this, &QuakesTab::filter_changed);
    // As wide as the widest count it shows, whatever it shows now: a count of another width
    // would otherwise lay the whole window out anew and repaint the page with every result.
    showing_ = new SteadyLabel("Showing 0 of 0", showing_text(999'999, 999'999), frame);
    showing_->setObjectName("quake_showing");
    set_style_name(showing_, "Card.TLabel");
    set_own_color(showing_, C_MUTED);

    row->addWidget(make_label("Place:", frame, "Card.TLabel"));
    row->addSpacing(6);
    row->addWidget(place_filter_);
    row->addSpacing(18);
    row->addWidget(make_label("Min Mag:", frame, "Card.TLabel"));
    row->addSpacing(6);
    row->addWidget(mag_filter_);
    row->addSpacing(18);
    row->addWidget(felt_filter_);
    row->addSpacing(18);
    row->addWidget(showing_, 1);
    return frame;
}

// Needs level_, events_title_ and quake_tree_ to exist. For the archive only the level enters the
// title; for a live feed both level and period do. The table gets the same words as its accessible
// name, so screen readers announce what is seen.
void QuakesTab::show_title() {
    const QuakeFeed chosen = feed();
    const QString title =
        qtext(archive_ ? archive_events_title(chosen.level) : quake_events_title(chosen));
    events_title_->setText(title);
    quake_tree_->setAccessibleName(title);
}

// Return and the keypad's Enter on the table ask for the event page. They do so with no row
// selected too, so the receiver has to check selected_row(). Returning true keeps the key from the
// table; every other event goes on as usual.
bool QuakesTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == quake_tree_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit open_requested();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void QuakesTab::show_events(const ShownEvents& shown, std::size_t total,
                            std::optional<std::size_t> matching) {
    // The rows hold other events now: neither the selection nor the keyboard's row stays. Let go
    // first, so that a highlight moved down with its row's pixels is painted over there.
    quake_tree_->selectionModel()->clear();
    // Newer events at the head move every row down: the rows' pixels move with them.
    const int moved = quake_tree_->isVisible() ? model_->rows_moved_down(shown) : 0;
    // rows_moved_down compares against the rows still in the model, so it is asked before
    // set_events replaces them. A hidden table has no pixels to move and passes 0.
    quake_tree_->change_moving_rows_down(moved, [&] { model_->set_events(shown); });
    // Without a matching count the shown events are all that pass. With a page of 500, matching
    // 2300 and total 9000, the text is "Showing 2300 of 9000 (the table lists the first 500)".
    showing_->setText(showing_text(matching.value_or(shown.size()), total));
    // Qt measures every row of a table that is not on screen, and only the rows in view of one
    // that is: a table out of sight is fitted once it is shown.
    columns_fitted_ = false;
    if (quake_tree_->isVisible()) fit_columns();
}

// Fits the columns only if events arrived while the tab was hidden. The flag starts as true, so a
// first showing before any result measures nothing.
void QuakesTab::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (!columns_fitted_) fit_columns();
}

void QuakesTab::fit_columns() {
    columns_fitted_ = true;
    // The given widths are the least a column gets: one whose text needs more in the font at
    // hand (the time, with a wider fallback font) grows to fit rather than cutting it. The
    // headings never change, so their widths are measured once (in the style and font at hand).
    QHeaderView* header = quake_tree_->horizontalHeader();
    // Empty means not measured yet, or dropped by changeEvent after a change of style or font.
    if (heading_widths_.empty())
        for (int i = 0; i < QuakeTableModel::COLUMNS; ++i)
            heading_widths_.push_back(header->sectionSizeHint(i));
    for (int i = 0; i < QuakeTableModel::COLUMNS; ++i) {
        if (i == PLACE_COLUMN) continue;
        const int given = QuakeTableModel::columns()[static_cast<std::size_t>(i)].width;
        // Each fit starts again from the given width, so a column can shrink back. With 90 given,
        // a text of 104 and a heading of 70 it gets 104; when the next texts need 80 it returns to
        // 90.
        const int wanted = std::max({given, quake_tree_->sizeHintForColumn(i),
                                     heading_widths_[static_cast<std::size_t>(i)]});
        if (header->sectionSize(i) != wanted) header->resizeSection(i, wanted);
    }
}

// Only drops the measured headings; the next fit_columns measures them in the new style or font.
void QuakesTab::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        heading_widths_.clear();
}

void QuakesTab::show_fetched(const QString& timestamp) {
    q_fetched_->setText("Fetched: " + timestamp);
}

// Gives the row as a position in the table, which is also its position in the events last passed
// to show_events.
std::optional<int> QuakesTab::selected_row() const {
    const QModelIndexList rows = quake_tree_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    const int row = rows.constFirst().row();
    if (row < 0 || row >= model_->rowCount()) return std::nullopt;
    return row;
}

// With 500 rows, 499 is selected and 500 clears. The absent row is tested first, since reading the
// value of an empty optional is not allowed.
bool QuakesTab::select_row(std::optional<std::size_t> row) {
    QItemSelectionModel* selection = quake_tree_->selectionModel();
    if (!row || *row >= static_cast<std::size_t>(model_->rowCount())) {
        selection->clearSelection();
        return false;
    }
    const QModelIndex index = model_->index(static_cast<int>(*row), 0);
    // Sets the keyboard's row together with the selection, so the arrow keys go on from here. A
    // changed selection reaches listeners as selection_changed, just as after a click.
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    quake_tree_->scrollTo(index);
    return true;
}

void QuakesTab::show_selection(const QuakeEvent* event, const std::string& shaking_here) {
    if (event == nullptr) {
        quake_details_->set_text(SELECTION_NONE);
        return;
    }
    const std::string details = quake_selection_text(*event);
    // The separator appears only when there is something after it, so an event without shaking
    // text does not end in a dangling bar.
    quake_details_->set_text(
        qtext(shaking_here.empty() ? details : details + " | " + shaking_here));
}

QString QuakesTab::threshold_text() const {
    return mag_spin_->text();
}

void QuakesTab::set_threshold_text(const QString& text) {
    mag_spin_->set_text(text);
}

void QuakesTab::show_threshold(double magnitude) {
    // Compares numbers, not texts: a field holding "5" is left as typed when the threshold is 5.0.
    // A text that is no number compares unequal to any threshold and is replaced.
    if (read_decimal_field(mag_spin_->text()) != magnitude)
        mag_spin_->set_text(qtext(plain_text(magnitude)));
}

QuakeFeed QuakesTab::feed() const {
    return {static_cast<QuakeLevel>(level_->currentIndex()), live_period_};
}

QuakeOrder QuakesTab::order() const {
    return static_cast<QuakeOrder>(sort_->currentIndex());
}

QuakeFilter QuakesTab::filter() const {
    std::optional<double> min_mag = read_decimal_field(mag_filter_->text());
    // A minimum that is not a finite number cannot be a bound, so it counts as no minimum, like an
    // empty field.
    if (min_mag && !std::isfinite(*min_mag)) min_mag.reset();
    return {place_filter_->text().trimmed().toStdString(), min_mag, felt_filter_->isChecked()};
}

void QuakesTab::focus_place_filter() {
    place_filter_->setFocus(Qt::ShortcutFocusReason);
    place_filter_->selectAll();
}

void QuakesTab::clear_filter() {
    // An empty filter row returns without a signal, so listeners are not made to filter again for
    // nothing.
    if (place_filter_->text().isEmpty() && mag_filter_->text().isEmpty() &&
        !felt_filter_->isChecked())
        return;
    {
        // Both widgets would each emit filter_changed when emptied, with the row only half
        // cleared. Blocking them leaves one signal, sent at the end when filter() already reads as
        // empty.
        const QSignalBlocker quiet_place(place_filter_);
        const QSignalBlocker quiet_felt(felt_filter_);
        place_filter_->clear();
        felt_filter_->setChecked(false);
    }
    mag_filter_->set_text("");
    emit filter_changed();
}

}  // namespace nimbrel
