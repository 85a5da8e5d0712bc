// SPDX-License-Identifier: GPL-3.0-or-later
#include "overview_tab.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>

#include "foundation/quakes/quake_text.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "foundation/weather/weather_text.h"
#include "places_card.h"
#include "widgets/card.h"
#include "widgets/console_text_view.h"
#include "widgets/controls.h"
#include "widgets/qt_text.h"
#include "widgets/theme.h"
#include "widgets/wrapping_label.h"

namespace nimbrel {

namespace {

// Builds the summary, clock, places and feed preview cards once, with placeholder texts, and
// afterwards only rewrites their labels in place as results arrive. The show_ methods are
// independent of one another and may come in any order, each touching its own lines. Lines that
// matter only at times, such as the wind, air and shaking ones, start hidden and are visible just
// while their text is not empty. For the alert and warning lines the last state is remembered, so
// that styling is redone only when the colour changes.
QLabel* bold_card_label(const QString& text, QWidget* parent, const char* name) {
    QLabel* label = make_label(text, parent, "Card.TLabel", name);
    set_own_font(label, FONT_UI_B);
    return label;
}

// A line of a card that wraps at words; one `hidden` waits until it has something to say.
WrappingLabel* wrapping_line(const QString& text, QWidget* parent, const char* name, bool bold,
                             const char* color, bool hidden) {
    auto* line = new WrappingLabel(text, parent);
    line->setObjectName(name);
    set_style_name(line, "Card.TLabel");
    if (bold) set_own_font(line, FONT_UI_B);
    if (color != nullptr) set_own_color(line, color);
    if (hidden) line->hide();
    return line;
}

}  // namespace

OverviewTab::OverviewTab(const QString& location_label, QWidget* parent) : QFrame(parent) {
    QGridLayout* grid = page_grid(this);
    grid->setSpacing(16);  // 8 on each side of the gap between cards
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    grid->addWidget(summary_card(location_label), 0, 0);
    grid->addWidget(side_column(), 0, 1);
    grid->addWidget(preview_card(), 1, 0, 1, 2);
}

QFrame* OverviewTab::summary_card(const QString& location_label) {
    auto [summary, body] = make_card(this, "Situation Summary");
    ov_loc_ = make_label("Location: " + location_label, body, "Card.TLabel", "ov_loc");
    // What the card shows of the archive rather than of this run, and since when.
    ov_as_of_ = wrapping_line("", body, "ov_as_of", false, C_MUTED, true);
    ov_weather_ = bold_card_label("Weather: (pending)", body, "ov_weather");
    // A long place name wraps at the smallest window rather than being cut.
    ov_quakes_ = wrapping_line("Earthquakes: (pending)", body, "ov_quakes", true, nullptr, false);
    ov_shaking_ = wrapping_line("", body, "ov_shaking", false, nullptr, true);
    ov_outlook_ = make_label("Next 24 h: --", body, "Card.TLabel", "ov_outlook");
    ov_wind_ahead_ = bold_card_label("", body, "ov_wind_ahead");
    set_own_color(ov_wind_ahead_, C_WARN);
    ov_wind_ahead_->hide();
    // Several alerts at once outgrow the card: the line wraps at words instead of being cut.
    ov_alert_ = wrapping_line("ALERTS: None", body, "ov_alert", true, C_GOOD, false);
    // The shaking alert keeps a line of its own, so that the ALERTS line reads as it always has.
    ov_shaking_alert_ = wrapping_line("", body, "ov_shaking_alert", true, C_WARN, true);
    // The official warnings and the air, under the program's own alerts.
    ov_warnings_ = wrapping_line("Warnings: waiting for the service", body, "ov_warnings", true,
                                 nullptr, false);
    show_warnings("Warnings: waiting for the service", C_MUTED);
    ov_air_ = make_eliding_label("Air: --", body, "Card.TLabel", "ov_air");
    ov_air_ahead_ = bold_card_label("", body, "ov_air_ahead");
    set_own_color(ov_air_ahead_, C_WARN);
    ov_air_ahead_->hide();

    auto* lines = fill_with<QVBoxLayout>(body);
    const auto add = [lines](QWidget* line, int space_before = 0, bool left = false) {
        if (space_before > 0) lines->addSpacing(space_before);
        if (left)
            lines->addWidget(line, 0, Qt::AlignLeft);
        else
            lines->addWidget(line);
    };
    add(ov_loc_, 0, true);
    add(ov_as_of_);
    add(ov_weather_, 8, true);
    add(ov_quakes_, 8);
    add(ov_shaking_);
    add(ov_outlook_, 8, true);
    add(ov_wind_ahead_, 0, true);
    add(make_separator(body), 10);
    add(ov_alert_, 10);
    add(ov_shaking_alert_);
    add(ov_warnings_, 6);
    add(ov_air_, 6, true);
    add(ov_air_ahead_, 0, true);
    lines->addStretch(1);
    return summary;
}

QFrame* OverviewTab::side_column() {
    // The clock, with the places beside the watched one under it while there are any.
    auto* side = new QFrame(this);
    set_style_name(side, "TFrame");
    auto* side_column = fill_with<QVBoxLayout>(side, 16);
    auto [clock, clock_body] = make_card(side, "Operations Clock");
    side_column->addWidget(clock, 1);
    places_ = new PlacesCard(side);
    places_->hide();
    side_column->addWidget(places_);
    auto* clock_lines = fill_with<QVBoxLayout>(clock_body, 8);
    clock_utc_ = make_label("UTC: --", clock_body, "Card.TLabel", "clock_utc");
    clock_uptime_ = make_label("Uptime: --", clock_body, "Card.TLabel", "clock_uptime");
    for (QLabel* label : {clock_utc_, clock_uptime_}) {
        set_own_font(label, FONT_MONO);
        clock_lines->addWidget(label, 0, Qt::AlignLeft);
    }
    clock_lines->addStretch(1);
    return side;
}

QFrame* OverviewTab::preview_card() {
    auto [feed, feed_body] = make_card(this, "Live Feed Preview");
    auto* feed_grid = fill_with<QGridLayout>(feed_body);
    preview_ = make_read_only_view(feed_body, "preview", "Live Feed Preview",
                                   "BOOT: Waiting for telemetry...\n");
    preview_->set_requested_lines(10);
    feed_grid->addWidget(preview_, 0, 0);
    return feed;
}

// The location is written before the temperature is looked at, so it stays current even when the
// reading is missing and the weather line says unavailable. With a temperature of 20 the line
// reads "Weather: 20.0°C / 68.0°F".
void OverviewTab::show_weather(const WeatherSnapshot& s) {
    ov_loc_->setText(qtext("Location: " + location_text(s.location_label, s.lat, s.lon)));
    if (!s.temperature_c) {
        ov_weather_->setText("Weather: unavailable");
        return;
    }
    const double c = *s.temperature_c;
    ov_weather_->setText(qtext("Weather: " + fixed(c, 1) + "°C / " + fixed(c_to_f(c), 1) + "°F"));
}

void OverviewTab::show_quakes(const std::vector<QuakeEvent>& events) {
    if (events.empty()) {
        ov_quakes_->set_text("Earthquakes: none (feed empty)");
        return;
    }
    // The list must come newest first: the first entry is named as the latest without comparing
    // times. The return above also keeps front() from being called on an empty list, which is
    // undefined. Three events led by a 4.5 give "Earthquakes: 3 events (latest: M4.5 @ " and then
    // the place.
    const QuakeEvent& newest = events.front();
    ov_quakes_->set_text(qtext("Earthquakes: " + std::to_string(events.size()) +
                               " events (latest: M" + one_decimal_or_dashes(newest.mag) + " @ " +
                               newest.place + ")"));
}

void OverviewTab::show_alerts(const QString& alerts) {
    const bool alert = !alerts.isEmpty();
    ov_alert_->set_text("ALERTS: " + (alert ? alerts : QString("None")));
    // Re-polishing on every evaluation would be wasted work while the colour stays.
    const LineTone tone = alert ? LineTone::Alert : LineTone::Clear;
    if (tone != alert_tone_) set_own_color(ov_alert_, alert ? C_WARN : C_GOOD);
    alert_tone_ = tone;
}

void OverviewTab::show_alerts_unknown(const QString& why) {
    ov_alert_->set_text("ALERTS: " + why);
    // Neither the all-clear's green nor an alert's colour: nothing is known.
    if (alert_tone_ != LineTone::Unknown) set_own_color(ov_alert_, C_MUTED);
    alert_tone_ = LineTone::Unknown;
}

void OverviewTab::show_clock(const QString& utc, const QString& uptime) {
    // The clock changes every second: held at the size of their text, the two lines repaint
    // alone instead of asking the whole window for a new layout each time.
    for (auto [label, text] : {std::pair{clock_utc_, utc}, std::pair{clock_uptime_, uptime}}) {
        label->setText(text);
        // The size hint is read after the text is set, so the label always fits what it now shows.
        // In the fixed-width font the size stays the same while the text keeps its length, and a
        // new layout is needed only when that length changes.
        label->setFixedSize(label->sizeHint());
    }
}

void OverviewTab::append_preview(const QString& line) {
    preview_->add_at_end(line);
    preview_->verticalScrollBar()->setValue(preview_->verticalScrollBar()->maximum());
}

void OverviewTab::_append_preview(const std::string& tag, const std::string& message) {
    append_preview(
        qtext(std::string("[").append(fmt_ts(utc_now())) + "] " + tag + ": " + message + "\n"));
}

// Drops everything shown so far, appended lines included, and shows the new text from its top,
// where append_preview() goes to the bottom.
void OverviewTab::replace_preview(const QString& text) {
    preview_->setPlainText(text);
    preview_->verticalScrollBar()->setValue(0);
}

// The outlook line is always visible; an empty wind warning hides only the line below it.
void OverviewTab::show_outlook(const std::string& outlook, const std::string& wind_warning) {
    ov_outlook_->setText(qtext(outlook));
    ov_wind_ahead_->setText(qtext(wind_warning));
    ov_wind_ahead_->setVisible(!wind_warning.empty());
}

// This line is never hidden, so the caller passes a text and a colour for the quiet state too.
void OverviewTab::show_warnings(const std::string& line, const char* color) {
    ov_warnings_->set_text(qtext(line));
    if (color != warnings_color_) set_own_color(ov_warnings_, color);
    warnings_color_ = color;
}

// An empty warning hides the second line, while the air line itself stays.
void OverviewTab::show_air(const std::string& line, const std::string& warning) {
    ov_air_->setText(qtext(line));
    ov_air_ahead_->setText(qtext(warning));
    ov_air_ahead_->setVisible(!warning.empty());
}

void OverviewTab::show_as_of(const std::string& line) {
    const QString text = qtext(line);
    if (ov_as_of_->text() == text) return;
    ov_as_of_->set_text(text);
    ov_as_of_->setVisible(!line.empty());
}

// The text last shown is kept for comparison, so a repeated line costs no new text or layout. An
// empty line clears the label and hides it.
void OverviewTab::show_shaking_alert(const std::string& line) {
    if (line == shaking_alert_text_) return;  // weighed on every result, seldom changed
    shaking_alert_text_ = line;
    ov_shaking_alert_->set_text(qtext(line));
    ov_shaking_alert_->setVisible(!line.empty());
}

// Belongs to the summary line under the earthquakes, apart from the shaking alert, which has its
// own label and can be shown or hidden without this one.
void OverviewTab::show_shaking(const std::string& line) {
    ov_shaking_->set_text(qtext(line));
    ov_shaking_->setVisible(!line.empty());
}

}  // namespace nimbrel
