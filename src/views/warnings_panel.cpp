// SPDX-License-Identifier: GPL-3.0-or-later
#include "warnings_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "widgets/button_row.h"
#include "widgets/controls.h"
#include "widgets/plain_tip.h"
#include "widgets/qt_text.h"
#include "widgets/theme.h"

namespace nimbrel {

namespace {

// Shows the official warnings as a list beside the chosen one in full. show_warnings() keeps its
// own copy of the set in shown_ and rebuilds the list so that row i stands for shown_[i];
// selected() relies on that match, and show_selected() redraws the details from it. A user's
// choice reaches show_selected() through the list's row signal, while a rebuild holds that signal
// back and calls it once at the end.
std::string time_line(const char* caption, const std::optional<OfficialTime>& t) {
    return t ? std::string(caption) + " " + official_clock(*t) : std::string();
}

}  // namespace

// A severity not named here is muted, so a value added to the enum later needs a case of its own
// to stand out. show_selected() keeps the returned pointer in meta_color_ and compares it as a
// pointer, so return lasting constants, not text built here.
const char* severity_color(Severity severity) {
    switch (severity) {
        case Severity::Extreme:
        case Severity::Severe:
            return C_BAD;
        case Severity::Moderate:
            return C_WARN;
        default:
            return C_MUTED;
    }
}

WarningsPanel::WarningsPanel(QWidget* parent) : QFrame(parent) {
    set_style_name(this, "Card.TFrame");
    auto* column = fill_with<QVBoxLayout>(this, 6);
    status_ = make_label("Warnings: waiting for the service", this, "Card.TLabel", "warn_status");
    set_own_color(status_, C_MUTED);
    column->addWidget(status_);
    sources_ = make_label("", this, "Card.TLabel", "warn_sources");
    set_own_color(sources_, C_MUTED);
    sources_->hide();
    column->addWidget(sources_);

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    list_ = new QListWidget(this);
    list_->setObjectName("warn_list");
    list_->setAccessibleName("Official warnings");
    list_->setMinimumWidth(chars_width(list_, 18));
    list_->setMaximumWidth(chars_width(list_, 30));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideRight);
    row->addWidget(list_, 2);

    auto* details = new QVBoxLayout;
    details->setSpacing(4);
    meta_ = make_label("", this, "Card.TLabel", "warn_meta");
    meta_->setWordWrap(true);
    meta_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("warn_text");
    text_->setAccessibleName("The warning's text");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    apply_console_look(text_);
    // Prose: lines break between words, never inside one.
    text_->setWordWrapMode(QTextOption::WordWrap);
    auto* buttons = new QHBoxLayout;
    const ButtonEntry<WarningsPanel> entries[] = {
        {"Copy", "btn_copy_warning", "TButton", &WarningsPanel::copy_requested},
        {"Open Page", "btn_open_warning", "TButton", &WarningsPanel::open_requested},
    };
    // The indexes below follow the order of the entries above: change one and change the other, or
    // copy_ and open_ swap.
    const auto made = add_buttons(buttons, this, this, entries, 8);
    copy_ = made[0];
    open_ = made[1];
    buttons->addStretch(1);
    details->addWidget(meta_);
    details->addWidget(text_, 1);
    details->addLayout(buttons);
    row->addLayout(details, 5);
    column->addLayout(row, 1);

    connect(list_, &QListWidget::currentRowChanged, this, &WarningsPanel::show_selected);
    // No row is chosen yet, so this hides the details and both buttons until a warning is there.
    show_selected();
}

void WarningsPanel::show_sources(const std::string& sources) {
    sources_->setText(qtext(sources));
    // Set along with the text, so that a screen reader is not left with the name of an earlier
    // line.
    sources_->setAccessibleName(sources_->text());
    sources_->setVisible(!sources.empty());
}

void WarningsPanel::show_warnings(const std::string& status, bool status_warns,
                                  const std::vector<OfficialWarning>& in_force) {
    status_->setText(qtext(status));
    status_->setAccessibleName(status_->text());
    if (status_warns != status_warns_) {
        status_warns_ = status_warns;
        set_own_color(status_, status_warns ? C_WARN : C_MUTED);
    }
    // The same warnings again, as most answers bring: the list and the one chosen stand.
    if (in_force == shown_) return;
    const OfficialWarning* before = selected();
    // The id is copied because `before` points into shown_, which the next line overwrites.
    const std::string chosen_id = before != nullptr ? before->id : std::string();
    shown_ = in_force;
    // Clearing and refilling would tell show_selected() of rows while the list is half built. With
    // the signal held back, the call at the end is needed to redraw the details.
    const QSignalBlocker quiet(list_);
    list_->clear();
    // Row 0 is the fallback when the chosen warning is gone. With "b" chosen, a new list a, c, b
    // gives row 2, and a, c gives row 0.
    int chosen_row = 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const OfficialWarning& w = shown_[i];
        auto* item = new QListWidgetItem(qtext(w.event), list_);
        item->setForeground(QColor(severity_color(w.severity)));
        item->setToolTip(
            plain_tip(qtext(warning_until_text(w) + " (" + severity_text(w.severity) + ")")));
        if (w.id == chosen_id) chosen_row = static_cast<int>(i);
    }
    list_->setVisible(!shown_.empty());
    if (!shown_.empty()) list_->setCurrentRow(chosen_row);
    show_selected();
}

// The pointer holds only until show_warnings() takes a different list. Qt's row -1, for none
// chosen, gives null.
const OfficialWarning* WarningsPanel::selected() const {
    const int row = list_->currentRow();
    return row >= 0 && static_cast<std::size_t>(row) < shown_.size()
               ? &shown_[static_cast<std::size_t>(row)]
               : nullptr;
}

void WarningsPanel::show_selected() {
    const OfficialWarning* w = selected();
    for (QWidget* part : std::initializer_list<QWidget*>{meta_, text_, copy_, open_})
        part->setVisible(w != nullptr);
    if (w == nullptr) return;
    // Empty words drop out together with their separator, so a warning without urgency reads
    // "severity · certainty".
    std::string meta = w->event + "\n" + severity_text(w->severity);
    for (const std::string* word : {&w->urgency, &w->certainty})
        if (!word->empty()) meta += " · " + *word;
    if (!w->area.empty()) meta += "\n" + w->area;
    // The onset goes first; the effective time stands in only when there is no onset.
    const std::optional<OfficialTime> from = w->onset ? w->onset : w->effective;
    const std::optional<OfficialTime> until = warning_end(*w);
    std::string times = time_line("From", from);
    if (until) times.append(times.empty() ? "" : " ").append(time_line("until", until));
    if (!times.empty()) meta += "\n" + times;
    if (!w->sender_name.empty()) meta += "\nIssued by " + w->sender_name;
    meta_->setText(qtext(meta));
    std::string utc;
    if (from) utc = "From " + official_utc(*from);
    // With an end but no start the line begins "Until"; with neither it is empty, which clears the
    // tip of the warning shown before.
    if (until) utc += (utc.empty() ? "Until " : ", until ") + official_utc(*until);
    meta_->setToolTip(qtext(utc));
    // A widget's own style sheet re-polishes it: set only when the colour changes.
    if (const char* color = severity_color(w->severity); color != meta_color_) {
        meta_color_ = color;
        set_own_color(meta_, color);
    }
    // A blank line goes only between parts that have text, so a missing headline leaves no gap at
    // the top.
    std::string text;
    for (const std::string* part : {&w->headline, &w->description, &w->instruction})
        if (!part->empty()) text += (text.empty() ? "" : "\n\n") + *part;
    text_->setPlainText(qtext(text));
}

}  // namespace nimbrel
