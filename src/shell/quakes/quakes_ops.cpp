// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTabWidget>

#include "foundation/quakes/event_page.h"
#include "foundation/quakes/shaking.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "shell/app/nimbrel_app.h"
#include "shell/quakes/quake_watch.h"
#include "shell/settings/settings_model.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/quake_table_model.h"
#include "views/quakes_tab.h"
#include "widgets/clipboard.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"

namespace nimbrel {

namespace {

// Whether an event at this place in the shown list has a row in the table, which lists the
// first of them; one beyond is the map's alone.
bool in_table(std::optional<std::size_t> shown) {
    return shown && *shown < static_cast<std::size_t>(QuakeTableModel::MAX_ROWS);
}

}  // namespace

QWidget* NimbrelApp::_build_quakes_tab() {
    const Settings& s = settings_->values();
    tab_quakes_ =
        new QuakesTab(qtext(plain_text(s.mag_alert_threshold)), s.quake_feed, s.quake_archive, nb_);
    return tab_quakes_;
}

void NimbrelApp::connect_quakes() {
    connect(feeds_, &FeedScheduler::quakes_arrived, this, &NimbrelApp::_on_quakes_arrived);
    connect(quakes_, &QuakeWatch::result_changed, this, [this] {
        // While the archive is shown, the feed's result changes the Overview and the alerts
        // only; the archive is read again once the result is in it.
        if (!quakes_->showing_archive()) {
            tab_quakes_->show_fetched(qtext(fmt_ts(quakes_->archived_as_of().value_or(utc_now()))));
            _show_quakes();
        }
        tab_overview_->show_quakes(quakes_->all());
        _show_shaking_here();
    });
    connect(quakes_, &QuakeWatch::arrangement_changed, this, &NimbrelApp::_show_quakes);
    connect(quakes_, &QuakeWatch::selection_changed, this, &NimbrelApp::show_quake_selection);
    connect(nb_, &QTabWidget::currentChanged, this, &NimbrelApp::_catch_up_quake_views);

    connect(tab_quakes_, &QuakesTab::refresh_requested, this, &NimbrelApp::_trigger_fetch_quakes);
    connect(tab_quakes_, &QuakesTab::copy_url_requested, this,
            &NimbrelApp::_copy_selected_quake_url);
    connect(tab_quakes_, &QuakesTab::open_requested, this, &NimbrelApp::_open_selected_quake_page);
    connect(tab_quakes_, &QuakesTab::threshold_stepped, this,
            &NimbrelApp::_on_mag_threshold_change);
    connect(tab_quakes_, &QuakesTab::selection_changed, this, &NimbrelApp::_on_quake_select);
    connect(tab_quakes_, &QuakesTab::feed_chosen, this, [this] {
        settings_->set_quake_feed(tab_quakes_->feed());
        settings_->set_quake_archive(tab_quakes_->archive_chosen());
    });
    connect(tab_quakes_, &QuakesTab::order_chosen, this,
            [this] { quakes_->set_order(tab_quakes_->order()); });
    connect(tab_quakes_, &QuakesTab::filter_changed, this,
            [this] { quakes_->set_filter(tab_quakes_->filter()); });

    // The map shows the events the table shows, in the same order: an event's index there is
    // its place in the shown list.
    connect(tab_map_, &MapTab::event_chosen, this,
            [this](std::size_t index) { quakes_->select_shown(index); });
    connect(tab_map_, &MapTab::selection_cleared, this,
            [this] { quakes_->select_shown(std::nullopt); });
    connect(tab_map_, &MapTab::event_opened, this, [this](std::size_t index) {
        const std::vector<std::size_t>& shown = quakes_->arranged().shown();
        if (index < shown.size()) _open_quake_page(quakes_->arranged().all()[shown[index]]);
    });

    connect(settings_, &SettingsModel::quake_feed_changed, this, [this] {
        schedule_feeds();
        _trigger_fetch_quakes();
    });
    connect(settings_, &SettingsModel::threshold_changed, this, [this](double magnitude) {
        tab_quakes_->show_threshold(magnitude);
        tab_map_->show_threshold(magnitude);
    });
    tab_map_->show_threshold(settings_->values().mag_alert_threshold);
}

void NimbrelApp::_on_quakes_arrived(const std::shared_ptr<const std::vector<QuakeEvent>>& events,
                                    const std::string& feed,
                                    const std::vector<PlaceSurvey>& surveys) {
    // The answer of a feed chosen before the one now: the newer choice's answer is on its way.
    if (!feed.empty() && feed != quake_feed_name(settings_->values().quake_feed)) return;
    _apply_quakes(events, surveys);
}

void NimbrelApp::_apply_quakes(std::shared_ptr<const std::vector<QuakeEvent>> events,
                               const std::vector<PlaceSurvey>& surveys) {
    log("OK quakes count=" + std::to_string(events->size()));
    quakes_->set_result(std::move(events), surveys);
}

void NimbrelApp::_show_quakes() {
    table_behind_ = true;
    map_behind_ = true;
    _catch_up_quake_views();
}

void NimbrelApp::_catch_up_quake_views() {
    // Only a view in sight is given what is shown; the other is given it once brought forward.
    // A result that comes while neither is in sight (the Overview in front, as on most of a
    // console's day) is then neither arranged nor put into the table's rows, with the order by
    // the shaking here a pass over every event.
    QWidget* in_front = nb_->currentWidget();
    const std::optional<std::size_t> selected = quakes_->selected_shown();
    if (table_behind_ && in_front == tab_quakes_) {
        table_behind_ = false;
        tab_quakes_->show_events(quakes_->arranged().shown_events(),
                                 quakes_->arranged().all().size());
        tab_quakes_->select_row(in_table(selected) ? selected : std::nullopt);
    }
    if (map_behind_ && in_front == tab_map_) {
        map_behind_ = false;
        tab_map_->show_events(quakes_->arranged().shown_events());
        tab_map_->select_event(selected);
    }
}

std::optional<int> NimbrelApp::_selected_quake_index() const {
    // The Earthquakes tab's operations act on the selection its table shows.
    const std::optional<std::size_t> shown = quakes_->selected_shown();
    if (!in_table(shown)) return std::nullopt;
    return static_cast<int>(quakes_->arranged().shown()[*shown]);
}

void NimbrelApp::_on_quake_select() {
    if (const std::optional<int> row = tab_quakes_->selected_row()) {
        quakes_->select_shown(static_cast<std::size_t>(*row));
    } else if (in_table(quakes_->selected_shown())) {
        // The table let its row go; a selection beyond its rows is the map's, and stays.
        quakes_->select_shown(std::nullopt);
    }
}

void NimbrelApp::show_quake_selection() {
    const std::optional<std::size_t> shown = quakes_->selected_shown();
    // A view behind holds other events: it is given the selection once it catches up.
    if (!table_behind_) tab_quakes_->select_row(in_table(shown) ? shown : std::nullopt);
    const QuakeEvent* selected = in_table(shown) ? quakes_->selected() : nullptr;
    const SavedPlace from = _quake_place();
    tab_quakes_->show_selection(
        selected, selected ? shaking_details_text(*selected, from.point(), from.label) : "");
    if (!map_behind_) tab_map_->select_event(shown);
}

void NimbrelApp::_show_shaking_here() {
    if (!quakes_->heard()) return;
    const Settings& s = settings_->values();
    tab_overview_->show_shaking(strongest_shaking_line(quakes_->all(),
                                                       quakes_->survey_at({s.lat, s.lon}).felt_here,
                                                       s.location_label, units_of(s).distance));
}

void NimbrelApp::_copy_selected_quake_url() {
    const std::optional<int> index = _selected_quake_index();
    if (!index) {
        env_.dialogs->information(this, "Copy URL", "No earthquake selected.");
        return;
    }
    const std::string& url = quakes_->arranged().all()[static_cast<std::size_t>(*index)].url;
    if (url.empty()) {
        env_.dialogs->information(this, "Copy URL", "No URL for selection.");
        return;
    }
    copy_to_clipboard(qtext(url));
    log("COPY quake url -> clipboard");
}

void NimbrelApp::_open_selected_quake_page() {
    const std::optional<int> index = _selected_quake_index();
    if (!index) {
        env_.dialogs->information(this, "Open Event Page", "No earthquake selected.");
        return;
    }
    _open_quake_page(quakes_->arranged().all()[static_cast<std::size_t>(*index)]);
}

void NimbrelApp::_open_quake_page(const QuakeEvent& event) {
    if (event.url.empty()) {
        env_.dialogs->information(this, "Open Event Page", "No URL for selection.");
        return;
    }
    const std::optional<std::string> address = event_page_address(event.url);
    if (!address) {
        env_.dialogs->information(this, "Open Event Page",
                                  qtext("Only pages on " + std::string(EVENT_PAGE_HOST) +
                                        " are opened. This event's address is not:\n" + event.url));
        return;
    }
    if (const QString failure = env_.open_on_desktop(qtext(*address)); !failure.isEmpty()) {
        env_.dialogs->error(this, "Open Event Page Failed", failure);
        return;
    }
    log("OPEN event page -> " + *address);
}

void NimbrelApp::_on_mag_threshold_change() {
    // A step has just written a number with one digit after the point.
    const double threshold = read_decimal_field(tab_quakes_->threshold_text())
                                 .value_or(settings_->values().mag_alert_threshold);
    settings_->set_threshold(threshold);
}

}  // namespace nimbrel
