// SPDX-License-Identifier: GPL-3.0-or-later
#include "weather_tab.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>

#include "air_panel.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "foundation/weather/weather_text.h"
#include "foundation/weather/weather_words.h"
#include "warnings_panel.h"
#include "widgets/button_row.h"
#include "widgets/card.h"
#include "widgets/console_text_view.h"
#include "widgets/controls.h"
#include "widgets/day_column.h"
#include "widgets/forecast_chart.h"
#include "widgets/history_chart.h"
#include "widgets/qt_text.h"
#include "widgets/theme.h"

namespace nimbrel {

// Lays out the Weather tab's cards on a two-column page and fills them from results handed in; it
// fetches nothing itself. The constructor builds each card once and keeps its labels, charts and
// panels in members, which the show methods then rewrite. Button presses and a chosen place leave
// as signals. Some calls feed later ones: set_units() stores the units that show_forecast() words
// its outlook in, and show_forecast() stores the clock offset and zone that show_past_days() draws
// by, so units go first, then the forecast, then the past days.
WeatherTab::WeatherTab(const std::string& location_label, double lat, double lon, QWidget* parent)
    : QFrame(parent) {
    QGridLayout* grid = page_grid(this, PageScrolls::Yes);
    grid->setSpacing(16);  // 8 on each side of the gap between cards
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The forecast takes what room there is; the raw answer gets the rest.
    grid->setRowStretch(1, 3);
    // Row 0 has no stretch, so the conditions and actions keep the height they need while the rows
    // below share what is spare as 3, 2, 2 and 1: of 800 spare pixels, about 300, 200, 200 and
    // 100.
    grid->setRowStretch(2, 2);
    grid->setRowStretch(3, 2);
    grid->setRowStretch(4, 1);
    grid->addWidget(conditions_card(qtext(location_text(location_label, lat, lon))), 0, 0);
    grid->addWidget(actions_card(), 0, 1);
    grid->addWidget(hours_card(), 1, 0);
    grid->addWidget(days_card(), 1, 1);
    // The lambda both stores the panel in its member and returns it for panel_card() to place. It
    // runs inside this call, so warnings_ is set before the constructor ends and show_warnings()
    // can use it without a check.
    grid->addWidget(panel_card(
                        "Official Warnings", WeatherPart::Warnings, "warnings_as_of",
                        [this](QWidget* body) { return warnings_ = new WarningsPanel(body); },
                        "warnings_panel"),
                    2, 0);
    grid->addWidget(panel_card(
                        "Air and Sun", WeatherPart::Air, "air_as_of",
                        [this](QWidget* body) { return air_ = new AirPanel(body); }, "air_panel"),
                    2, 1);
    // One row high and two columns wide, as are the past days and the raw answer alike.
    grid->addWidget(past_card(), 3, 0, 1, 2);
    grid->addWidget(telemetry_card(), 4, 0, 1, 2);
}

// `make` is called once, here, and not kept. It must parent the panel to the body it is given; the
// name is set afterwards, so the panel need not name itself.
QFrame* WeatherTab::panel_card(const QString& title, WeatherPart part, const char* note_name,
                               const std::function<QWidget*(QWidget* body)>& make,
                               const char* panel_name) {
    auto [card, body] = make_card(this, title);
    add_note(card, part, note_name);
    auto* column = fill_with<QVBoxLayout>(body);
    QWidget* panel = make(body);
    panel->setObjectName(panel_name);
    column->addWidget(panel);
    return card;
}

// The part's enum value is the index into notes_, which has four slots for the four parts: a new
// part needs a larger array as well. A part may have several notes, as the reading has on the
// conditions card and the raw answer's card.
void WeatherTab::add_note(QFrame* card, WeatherPart part, const char* name) {
    notes_[static_cast<std::size_t>(part)].push_back(add_card_note(card, name));
}

void WeatherTab::show_warnings(const std::string& status, bool status_warns,
                               const std::vector<OfficialWarning>& in_force) {
    warnings_->show_warnings(status, status_warns, in_force);
}

void WeatherTab::show_warning_sources(const std::string& sources) {
    warnings_->show_sources(sources);
}

void WeatherTab::show_air(const AirQuality* air, const std::string& failure,
                          const std::string& warning, TimePoint now) {
    air_->show_air(air, failure, warning, now);
}

QFrame* WeatherTab::conditions_card(const QString& location) {
    auto [conditions, body] = make_card(this, "Current Conditions");
    add_note(conditions, WeatherPart::Reading, "w_as_of");
    auto* lines = fill_with<QVBoxLayout>(body);
    w_loc_ = make_label(location, body, "Card.TLabel", "w_loc");
    w_temp_ = make_label("Temp: --", body, "Card.TLabel", "w_temp");
    set_own_font(w_temp_, FONT_H2);
    w_wind_ = make_label("Wind: --", body, "Card.TLabel", "w_wind");
    set_own_font(w_wind_, FONT_UI_B);
    w_code_ = make_label("Code: --", body, "Card.TLabel", "w_code");
    w_condition_ = make_label("Condition: --", body, "Card.TLabel", "w_condition");
    w_fetched_ = make_status_label("Fetched: --", body, "w_fetched");
    // Each label with the space in pixels above it, from top to bottom. The table copies the
    // pointers, so every label must be made before it.
    const std::pair<QLabel*, int> rows[] = {{w_loc_, 0},  {w_temp_, 10},     {w_wind_, 6},
                                            {w_code_, 6}, {w_condition_, 6}, {w_fetched_, 10}};
    for (auto [label, space_above] : rows) {
        lines->addSpacing(space_above);
        lines->addWidget(label, 0, Qt::AlignLeft);
    }
    // Takes up the spare height, so the lines stay together at the top when the neighbouring card
    // is taller.
    lines->addStretch(1);
    return conditions;
}

QFrame* WeatherTab::actions_card() {
    auto [actions, body] = make_card(this, "Actions");
    auto* column = fill_with<QVBoxLayout>(body, 10);
    // The entries point at this class's signals, so a click is passed straight on and whoever
    // listens to the tab does the work.
    const ButtonEntry<WeatherTab> buttons[] = {
        {"Refresh Weather", "btn_refresh_weather", "Accent.TButton",
         &WeatherTab::refresh_requested},
        {"Copy Weather JSON", "btn_copy_weather_json", "TButton", &WeatherTab::copy_requested},
        {"Dump to Preview", "btn_dump_preview", "TButton", &WeatherTab::dump_requested},
    };
    // Which place every card shows, offered while places stand beside the watched one.
    place_choice_ = make_choice({}, body, "weather_place_var", "Place shown");
    place_caption_ = make_label("Place shown", body, "Card.TLabel", "weather_place_caption");
    // Ties the caption to the chooser, so that assistive tools can name the one by the other.
    place_caption_->setBuddy(place_choice_);
    place_choice_->hide();
    place_caption_->hide();
    // QComboBox sends activated only for a choice the user makes. With currentIndexChanged,
    // filling the list in show_place_choices() could come back as a request to change the place.
    connect(place_choice_, &QComboBox::activated, this, &WeatherTab::place_chosen);
    column->addWidget(place_caption_, 0, Qt::AlignLeft);
    column->addWidget(place_choice_, 0, Qt::AlignLeft);
    add_buttons(column, body, this, buttons, 0, Qt::AlignLeft);
    column->addStretch(1);
    return actions;
}

QFrame* WeatherTab::telemetry_card() {
    auto [telemetry, body] = make_card(this, "Weather Telemetry (Raw JSON)");
    add_note(telemetry, WeatherPart::Reading, "weather_raw_as_of");
    auto* raw_grid = fill_with<QGridLayout>(body);
    // The waiting text is JSON too, so the view holds the same kind of content before the first
    // show_weather() as after it.
    weather_raw_ = make_read_only_view(body, "weather_raw", "Weather Telemetry (Raw JSON)",
                                       "{\n  \"status\": \"waiting\"\n}\n");
    raw_grid->addWidget(weather_raw_, 0, 0);
    return telemetry;
}

QFrame* WeatherTab::hours_card() {
    auto [card, body] = make_card(this, "Next 48 Hours");
    add_note(card, WeatherPart::Forecast, "fc_as_of");
    auto* column = fill_with<QVBoxLayout>(body, 4);
    fc_status_ = make_status_label("Forecast: waiting for the service", body, "fc_status");
    fc_wind_ahead_ = make_label("", body, "Card.TLabel", "fc_wind_ahead");
    // The colour is set once because this label is seen only while it holds a warning;
    // show_forecast() hides it otherwise.
    set_own_color(fc_wind_ahead_, C_WARN);
    set_own_font(fc_wind_ahead_, FONT_UI_B);
    fc_wind_ahead_->hide();
    chart_ = new ForecastChart(body);
    chart_->setObjectName("forecast_chart");
    column->addWidget(fc_status_, 0, Qt::AlignLeft);
    column->addWidget(fc_wind_ahead_, 0, Qt::AlignLeft);
    column->addWidget(chart_, 1);
    return card;
}

QFrame* WeatherTab::days_card() {
    auto [card, body] = make_card(this, "7 Days");
    add_note(card, WeatherPart::Forecast, "days_as_of");
    auto* row = fill_with<QHBoxLayout>(body, 4);
    body->setObjectName("forecast_days");
    // All seven columns are made now and stay for the life of the tab; show_forecast() fills or
    // blanks them and adds none. Equal stretch keeps them the same width.
    for (std::size_t i = 0; i < days_.size(); ++i) {
        days_[i] = new DayColumn(body);
        days_[i]->setObjectName(QString("day_%1").arg(i));
        row->addWidget(days_[i], 1);
    }
    return card;
}

void WeatherTab::show_forecast(const Forecast* forecast, const std::string& failure,
                               const std::string& wind_warning, TimePoint now) {
    std::string status;
    // A failed fetch does not take away an older forecast: the line gives the reason and then the
    // time of the forecast still shown. Without an older one it gives the reason alone, and with
    // neither failure nor forecast it says that the tab is waiting.
    if (!failure.empty()) {
        status = "Forecast unavailable: " + failure;
        if (forecast)
            status += ". Showing the forecast fetched " + fmt_ts(forecast->fetched_at_utc);
    } else {
        status = forecast ? "Fetched: " + fmt_ts(forecast->fetched_at_utc)
                          : std::string("Forecast: waiting for the service");
    }
    fc_status_->setText(qtext(status));
    // A widget's own style sheet re-polishes it: set only when the colour changes.
    if (fc_status_warns_ != !failure.empty()) {
        fc_status_warns_ = !failure.empty();
        set_own_color(fc_status_, fc_status_warns_ ? C_WARN : C_MUTED);
    }
    fc_wind_ahead_->setText(qtext(wind_warning));
    fc_wind_ahead_->setVisible(!wind_warning.empty());

    // The chart takes a forecast by reference or value, not a pointer, so none is passed as an
    // empty one, which also replaces whatever it drew before.
    chart_->set_forecast(forecast != nullptr ? *forecast : Forecast{}, now);
    // Kept for show_past_days(). A new offset reaches the past chart only when that method is
    // called next.
    if (forecast) {
        shown_offset_ = forecast->utc_offset;
        shown_zone_ = forecast->timezone_abbreviation;
    }
    // The chart is a drawing, so its content is put into words for screen readers: the outlook
    // when there is a forecast, even an older one after a failure, else the status line.
    std::string description = forecast ? outlook_line(*forecast, now, units_) : status;
    if (!wind_warning.empty()) description += ". " + wind_warning;
    chart_->setAccessibleDescription(qtext(description));
    // Every column is set on each call, so no day of an earlier forecast lingers. With five days
    // given, columns 5 and 6 are blanked; days past the seventh are not shown.
    for (std::size_t i = 0; i < days_.size(); ++i)
        days_[i]->set_day(forecast && i < forecast->days.size()
                              ? std::optional<ForecastDay>(forecast->days[i])
                              : std::nullopt);
}

QFrame* WeatherTab::past_card() {
    auto [card, body] = make_card(this, "Past 7 Days");
    auto* column = fill_with<QVBoxLayout>(body, 4);
    // The two lines sit side by side in a frame of their own above the chart. Only the layout is
    // kept in a variable; parentWidget() gives the frame back for styling and for adding to the
    // column.
    auto* lines = fill_with<QHBoxLayout>(new QFrame(body), 16);
    set_style_name(lines->parentWidget(), "Card.TFrame");
    past_status_ = make_status_label("From the archive: no readings kept yet", body, "past_status");
    past_yesterday_ = make_label("", body, "Card.TLabel", "past_yesterday");
    set_own_font(past_yesterday_, FONT_UI_B);
    past_yesterday_->hide();
    lines->addWidget(past_status_, 0, Qt::AlignLeft);
    lines->addWidget(past_yesterday_, 0, Qt::AlignLeft);
    lines->addStretch(1);
    past_chart_ = new HistoryChart(body);
    past_chart_->setObjectName("past_chart");
    // Seven days side by side need the height to read; the page scrolls to give it.
    past_chart_->setMinimumHeight(200);
    column->addWidget(lines->parentWidget());
    column->addWidget(past_chart_, 1);
    return card;
}

void WeatherTab::show_past_days(const PastDays& past, const std::string& than_yesterday) {
    // The place's clocks, as its forecast tells them; UTC until there is one.
    const std::chrono::seconds offset = shown_offset_;
    past_chart_->set_past(past, offset, shown_zone_);
    // The count picks the wording: 0 gives the "no readings" line, 1 gives "1 reading" and 2 gives
    // "2 readings".
    const std::size_t count = past.readings.size();
    past_status_->setText(
        count == 0 ? QString("From the archive: no readings kept yet")
                   : qtext("From the archive: " + grouped_whole(static_cast<std::int64_t>(count)) +
                           (count == 1 ? " reading" : " readings")));
    past_yesterday_->setText(qtext(than_yesterday));
    past_yesterday_->setVisible(!than_yesterday.empty());
    // Read back from the label, so it must come after the text is set above; the description then
    // says the same as the line on screen.
    std::string description = past_status_->text().toStdString();
    if (!than_yesterday.empty()) description += ". " + than_yesterday;
    past_chart_->setAccessibleDescription(qtext(description));
}

void WeatherTab::show_as_of(WeatherPart part, const std::optional<TimePoint>& as_of) {
    // Without a time the note is empty, and it is still passed to each label so that an earlier
    // note does not stay. One call for the forecast reaches both the hours' and the days' card.
    const QString note = as_of ? qtext(as_of_text(*as_of)) : QString();
    for (QLabel* label : notes_[static_cast<std::size_t>(part)]) show_note(label, note);
}

void WeatherTab::show_place_choices(const QStringList& labels, int current) {
    set_choices(place_choice_, labels, current);
    // The watched place is itself one of the labels, so a single entry leaves nothing to choose
    // and both widgets are hidden.
    place_choice_->setVisible(labels.size() > 1);
    place_caption_->setVisible(labels.size() > 1);
}

// Charts and days are told at once, but the spoken outlook is text already made: it changes units
// at the next show_forecast(). The wind warning and the line about yesterday arrive as finished
// text, so the caller has to word those again.
void WeatherTab::set_units(const Units& units) {
    units_ = units;
    chart_->set_units(units);
    past_chart_->set_units(units);
    for (DayColumn* day : days_) day->set_units(units);
}

void WeatherTab::show_weather(const WeatherSnapshot& s) {
    w_loc_->setText(qtext(location_text(s.location_label, s.lat, s.lon)));

    // Both scales are shown whatever units are chosen: 20 °C reads "Temp: 20.0°C  |  68.0°F". A
    // missing value puts the dashes back, so the last reading's number is not taken for this
    // one's.
    if (s.temperature_c) {
        const double c = *s.temperature_c;
        w_temp_->setText(qtext("Temp: " + fixed(c, 1) + "°C  |  " + fixed(c_to_f(c), 1) + "°F"));
    } else {
        w_temp_->setText("Temp: --");
    }

    // The speed decides the whole line. A speed without a direction keeps its figures and ends in
    // "Dir: --", while a direction without a speed is not shown. 100 km/h reads as 62.1 mph.
    if (s.windspeed_kmh) {
        const double kmh = *s.windspeed_kmh;
        const std::string direction =
            s.winddirection_deg ? fixed(*s.winddirection_deg, 0) + "°" : "--";
        w_wind_->setText(qtext("Wind: " + fixed(kmh, 1) + " km/h  |  " + fixed(kmh_to_mph(kmh), 1) +
                               " mph  |  Dir: " + direction));
    } else {
        w_wind_->setText("Wind: --");
    }

    w_code_->setText(qtext("Code: " + plain_text(s.weathercode) + "  |  IsDay: " +
                           plain_text(s.is_day) + "  |  Time: " + s.time_iso.value_or("None")));
    // The code is looked up only when there is one, since reading an empty optional is undefined.
    // The line above keeps the bare number beside these words.
    w_condition_->setText(
        qtext("Condition: " + (s.weathercode ? weather_words(*s.weathercode) : std::string("--"))));
    w_fetched_->setText(qtext("Fetched: " + fmt_ts(s.fetched_at_utc)));
    // Made from the same snapshot as the lines above, so the raw view and the card describe one
    // reading.
    weather_raw_->setPlainText(qtext(raw_weather_json(s)));
}

}  // namespace nimbrel
