// SPDX-License-Identifier: GPL-3.0-or-later
#include "quake_watch.h"

#include <algorithm>
#include <utility>

#include "feeds/fetch_worker.h"
#include "foundation/alerts/alert_rules.h"

namespace nimbrel {

// Holds the feed's latest earthquake result, the arrangement of events on show and the selection
// in it, and signals when they change. A result from set_result or set_archived goes through
// take_result, which hands it to arranged_ unless the archive is on show, and refills the cached
// surveys. The selection is a position in the shown list, so rearranging that list drops it.
// Surveys are measured on the feed's result even while the archive is shown.
QuakeWatch::QuakeWatch(QObject* parent) : QObject(parent) {}

const std::vector<QuakeEvent>& QuakeWatch::fresh() const {
    static const std::vector<QuakeEvent> none;
    return heard_ ? *feed_result_ : none;
}

void QuakeWatch::set_result(Result events, const std::vector<PlaceSurvey>& surveys) {
    heard_ = true;
    archived_as_of_.reset();
    take_result(std::move(events), surveys);
}

void QuakeWatch::set_archived(Result events, const std::vector<PlaceSurvey>& surveys,
                              TimePoint as_of) {
    if (heard_) return;
    archived_as_of_ = as_of;
    take_result(std::move(events), surveys);
}

void QuakeWatch::take_result(Result events, const std::vector<PlaceSurvey>& surveys) {
    // The result replaced is let go once every view has the new one: the month's feed takes a
    // millisecond or more to free, which need not be the UI thread's.
    std::shared_ptr<const void> replaced = std::exchange(feed_result_, std::move(events));
    std::shared_ptr<const void> shown;
    // While the archive is on show, arranged_ keeps its events; show_feed later picks the new
    // result up from feed_result_.
    if (!showing_archive_) {
        shown = arranged_.result();
        arranged_.set_events(feed_result_);
    }
    survey_.reset();
    other_surveys_.clear();
    for (const PlaceSurvey& s : surveys) {
        if (s.place == arranged_.here())
            survey_ = s.survey;
        else
            other_surveys_.push_back(s);
    }
    // Cleared before result_changed, so no listener applies an old position to the new list. A
    // selection in the archive still fits its list and stays.
    const bool had_selection = !showing_archive_ && drop_selection();
    emit result_changed();
    if (had_selection) emit selection_changed();
    release_on_worker(std::move(replaced));
    release_on_worker(std::move(shown));
}

void QuakeWatch::show_archive(Result events) {
    std::shared_ptr<const void> replaced = arranged_.result();
    showing_archive_ = true;
    arranged_.set_events(std::move(events));
    arranged_anew();
    release_on_worker(std::move(replaced));
}

void QuakeWatch::show_feed() {
    if (!showing_archive_) return;
    std::shared_ptr<const void> replaced = arranged_.result();
    showing_archive_ = false;
    arranged_.set_events(feed_result_);
    arranged_anew();
    release_on_worker(std::move(replaced));
}

void QuakeWatch::set_order(QuakeOrder order) {
    if (arranged_.set_order(order)) arranged_anew();
}

void QuakeWatch::set_filter(QuakeFilter filter) {
    if (arranged_.set_filter(std::move(filter))) arranged_anew();
}

void QuakeWatch::set_here(GeoPoint here) {
    // The survey depends on the place whatever the order, while arranged_.set_here returns true
    // only when the order or filter measures from it. The comparison comes first because that call
    // overwrites the old place.
    if (!(here == arranged_.here())) survey_.reset();
    if (arranged_.set_here(here)) arranged_anew();
}

const QuakeSurvey& QuakeWatch::survey() const {
    if (!survey_) {
        // Measured from a place beside the watched one, whose survey the worker may have made.
        const auto known = std::ranges::find(other_surveys_, arranged_.here(), &PlaceSurvey::place);
        survey_ = known != other_surveys_.end() ? known->survey
                                                : survey_quakes(*feed_result_, arranged_.here());
    }
    return *survey_;
}

const QuakeSurvey& QuakeWatch::survey_at(GeoPoint place) const {
    if (place == arranged_.here()) return survey();
    const auto known = std::ranges::find(other_surveys_, place, &PlaceSurvey::place);
    if (known != other_surveys_.end()) return known->survey;
    // Kept until take_result clears the list, so asking again for this place measures nothing
    // anew.
    other_surveys_.push_back({place, survey_quakes(*feed_result_, place)});
    return other_surveys_.back().survey;
}

bool QuakeWatch::drop_selection() {
    return std::exchange(selected_, std::nullopt).has_value();
}

void QuakeWatch::arranged_anew() {
    const bool had_selection = drop_selection();
    emit arrangement_changed();
    if (had_selection) emit selection_changed();
}

const QuakeEvent* QuakeWatch::selected() const {
    // Two lookups: with selected_ 2 and shown() {4, 7, 9}, the event is all()[9].
    return selected_ ? &arranged_.all()[arranged_.shown()[*selected_]] : nullptr;
}

void QuakeWatch::select_shown(std::optional<std::size_t> index) {
    // With three events shown, index 3 counts as no selection.
    if (index && *index >= arranged_.shown().size()) index.reset();
    if (index == selected_) return;
    selected_ = index;
    emit selection_changed();
}

std::optional<std::size_t> QuakeWatch::shown_index_of(const std::string& identity) const {
    const std::vector<std::size_t>& shown = arranged_.shown();
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (event_identity(arranged_.all()[shown[i]]) == identity) return i;
    return std::nullopt;
}

// Looks through the whole arranged result, filtered-out events included; that is the archive's
// while it is on show.
bool QuakeWatch::in_result(const std::string& identity) const {
    return std::ranges::any_of(arranged_.all(), [&identity](const QuakeEvent& e) {
        return event_identity(e) == identity;
    });
}

}  // namespace nimbrel
