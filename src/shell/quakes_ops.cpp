// SPDX-License-Identifier: GPL-3.0-or-later
#include "alert_notifications.h"
#include "feeds/fetch_worker.h"
#include "foundation/quakes/event_page.h"
#include "foundation/text/number_text.h"
#include "foundation/text/values.h"
#include "nimbrel_app.h"
#include "views/map_tab.h"
#include "views/overview_tab.h"
#include "views/quakes_tab.h"
#include "views/settings_tab.h"
#include "widgets/clipboard.h"
#include "widgets/qt_text.h"
#include "widgets/step_field.h"

namespace nimbrel {

// The feed, order, filter and threshold signals lead to methods that take no argument: each reads
// the tab's state at the time it runs.
QWidget* NimbrelApp::_build_quakes_tab() {
    tab_quakes_ =
        new QuakesTab(qtext(plain_text(settings_.mag_alert_threshold)), settings_.quake_feed, nb_);
    connect(tab_quakes_, &QuakesTab::refresh_requested, this, &NimbrelApp::_trigger_fetch_quakes);
    connect(tab_quakes_, &QuakesTab::copy_url_requested, this,
            &NimbrelApp::_copy_selected_quake_url);
    connect(tab_quakes_, &QuakesTab::open_requested, this, &NimbrelApp::_open_selected_quake_page);
    connect(tab_quakes_, &QuakesTab::threshold_stepped, this,
            &NimbrelApp::_on_mag_threshold_change);
    connect(tab_quakes_, &QuakesTab::selection_changed, this, &NimbrelApp::_on_quake_select);
    connect(tab_quakes_, &QuakesTab::feed_chosen, this, &NimbrelApp::_on_quake_feed_chosen);
    connect(tab_quakes_, &QuakesTab::order_chosen, this, &NimbrelApp::_on_quake_order_chosen);
    connect(tab_quakes_, &QuakesTab::filter_changed, this, &NimbrelApp::_on_quake_filter_changed);
    // The place is the latitude and longitude in the settings as they stand when the tab is built.
    quakes_.set_here({settings_.lat, settings_.lon});
    return tab_quakes_;
}

// An empty feed name skips the comparison, so such a result is applied whichever feed is chosen.
void NimbrelApp::_on_quakes_arrived(const std::vector<QuakeEvent>& events,
                                    const std::string& feed) {
    // The answer of a feed chosen before the one now: the newer choice's answer is on its way.
    if (!feed.empty() && feed != quake_feed_name(settings_.quake_feed)) return;
    // The list is copied here, because _apply_quakes takes it by value and moves its copy on; the
    // caller's list stays as it was.
    _apply_quakes(events);
}

// The new result has to be in quakes_ before the views are refreshed, since they are filled from
// it and not from the argument.
void NimbrelApp::_apply_quakes(std::vector<QuakeEvent> events) {
    // The result replaced is let go once every view has the new one: the month's feed takes a
    // millisecond or more to free, which need not be the UI thread's.
    std::shared_ptr<const void> replaced = quakes_.result();
    // The list is moved from here on, so the count logged below is read from quakes_.
    quakes_.set_events(std::move(events));
    alerts_->note_quakes_heard();
    log("OK quakes count=" + std::to_string(quakes_.all().size()));
    tab_quakes_->show_fetched(qtext(fmt_ts(utc_now())));
    _show_quakes();
    tab_overview_->show_quakes(quakes_.all());
    _update_overview_alerts();
    // The pointer taken before set_events has kept the old result alive until now. Though typed as
    // const void, it still frees the result with the deleter it was created with.
    release_on_worker(std::move(replaced));
}

// Both views are given the same arrangement, so a table row and a map index mean the same place in
// the shown list.
void NimbrelApp::_show_quakes() {
    tab_quakes_->show_events(quakes_);
    tab_map_->show_events(quakes_);
}

// Turns a table row into an index into the whole result by way of the shown list. With shown
// holding 4, 0, 2, row 1 gives 0, while row 3 is past the end and gives nothing. A negative row
// becomes a huge number in the cast and is turned away by the same test.
std::optional<int> NimbrelApp::_selected_quake_index() const {
    const std::optional<int> row = tab_quakes_->selected_row();
    const std::vector<std::size_t>& shown = quakes_.shown();
    if (!row || static_cast<std::size_t>(*row) >= shown.size()) return std::nullopt;
    return static_cast<int>(shown[static_cast<std::size_t>(*row)]);
}

void NimbrelApp::_on_quake_select() {
    const std::optional<int> index = _selected_quake_index();
    tab_quakes_->show_selection(index ? &quakes_.all()[static_cast<std::size_t>(*index)] : nullptr);
    // A row chosen in the table is the map's selection too; a table left without one leaves
    // the map's own (an event beyond the table's rows) as it is.
    if (index) tab_map_->select_event(static_cast<std::size_t>(*tab_quakes_->selected_row()));
}

void NimbrelApp::_copy_selected_quake_url() {
    const std::optional<int> index = _selected_quake_index();
    if (!index) {
        env_.dialogs->information(this, "Copy URL", "No earthquake selected.");
        return;
    }
    const std::string& url = quakes_.all()[static_cast<std::size_t>(*index)].url;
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
    _open_quake_page(quakes_.all()[static_cast<std::size_t>(*index)]);
}

void NimbrelApp::_open_quake_page(const QuakeEvent& event) {
    if (event.url.empty()) {
        env_.dialogs->information(this, "Open Event Page", "No URL for selection.");
        return;
    }
    // What is opened is the address returned here, not the event's own text.
    const std::optional<std::string> address = event_page_address(event.url);
    if (!address) {
        env_.dialogs->information(this, "Open Event Page",
                                  qtext("Only pages on " + std::string(EVENT_PAGE_HOST) +
                                        " are opened. This event's address is not:\n" + event.url));
        return;
    }
    // An empty string means the desktop took the address; otherwise the text is the reason shown
    // to the user, and nothing is logged here.
    if (const QString failure = env_.open_on_desktop(qtext(*address)); !failure.isEmpty()) {
        env_.dialogs->error(this, "Open Event Page Failed", failure);
        return;
    }
    log("OPEN event page -> " + *address);
}

// Choosing the current feed again neither saves nor fetches. The setting changes before the fetch
// because _on_quakes_arrived compares each named answer with it, which drops a late answer from
// the previous feed.
void NimbrelApp::_on_quake_feed_chosen() {
    const QuakeFeed feed = tab_quakes_->feed();
    if (feed == settings_.quake_feed) return;
    settings_.quake_feed = feed;
    _persist_config();
    schedule_feeds();
    _trigger_fetch_quakes();
}

// The views are filled again only if set_order returns true.
void NimbrelApp::_on_quake_order_chosen() {
    if (quakes_.set_order(tab_quakes_->order())) _show_quakes();
}

void NimbrelApp::_on_quake_filter_changed() {
    if (quakes_.set_filter(tab_quakes_->filter())) _show_quakes();
}

// Text that cannot be read as a number keeps the previous threshold, and the steps below still run
// with it.
void NimbrelApp::_on_mag_threshold_change() {
    // A step has just written a number with one digit after the point.
    settings_.mag_alert_threshold =
        read_decimal_field(tab_quakes_->threshold_text()).value_or(settings_.mag_alert_threshold);
    // The text is made from the stored number, so the settings tab shows the value in force even
    // when the field could not be read.
    tab_settings_->set_threshold_text(qtext(plain_text(settings_.mag_alert_threshold)));
    _persist_config();
    _update_overview_alerts();
    _show_map_context();
}

}  // namespace nimbrel
