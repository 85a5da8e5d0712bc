// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/quakes/quake_watch.h"
#include "foundation/quakes/event_identity.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "feeds/fetch_worker.h"
#include "foundation/alerts/alert_rules.h"

namespace nimbrel {

QuakeWatch::QuakeWatch(QObject* parent, std::chrono::milliseconds let_go_after)
    : QObject(parent), let_go_after_(let_go_after) {}

void QuakeWatch::let_go_later(std::shared_ptr<const void> held) {
    if (!held) return;
    QTimer::singleShot(let_go_after_, this,
                       [held = std::move(held)]() mutable { release_on_worker(std::move(held)); });
}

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
    // The result replaced is let go once every view has the new one and has drawn it: the
    // month's feed takes a millisecond or more to free, which need not be the UI thread's.
    std::shared_ptr<const void> replaced = std::exchange(feed_result_, std::move(events));
    std::shared_ptr<const void> shown;
    if (!showing_archive_) {
        shown = arranged_.result();
        arranged_.set_events(feed_result_);
    }
    survey_.reset();
    other_surveys_.clear();
    for (const PlaceSurvey& s : surveys) {
        if (s.place == here_)
            survey_ = s.survey;
        else
            other_surveys_.push_back(s);
    }
    const bool had_selection = !showing_archive_ && drop_selection();
    emit result_changed();
    if (had_selection) emit selection_changed();
    let_go_later(std::move(replaced));
    let_go_later(std::move(shown));
}

void QuakeWatch::show_archive(Result events, std::optional<ArchiveCounts> counts) {
    showing_archive_ = true;
    archive_events_ = std::move(events);
    archive_counts_ = counts;
    arrange_archive();
}

void QuakeWatch::arrange_archive() {
    const std::uint64_t number = ++arranging_;
    QThreadPool::globalInstance()->start([guard = QPointer<QuakeWatch>(this), number,
                                          events = archive_events_, order = order_,
                                          filter = filter_, here = here_]() mutable {
        ArrangedQuakes arranged = arranged_apart(std::move(events), order, std::move(filter), here);
        // Handed back through the application, which outlives the watch.
        QMetaObject::invokeMethod(
            qApp,
            [guard, number, arranged = std::move(arranged)]() mutable {
                // One asked for later, or the feed shown meanwhile: this one is not wanted.
                if (!guard || guard->arranging_ != number || !guard->showing_archive_) return;
                guard->show_arranged_archive(std::move(arranged));
            },
            Qt::QueuedConnection);
    });
}

ArrangedQuakes QuakeWatch::arrangement(Result events, QuakeOrder order, QuakeFilter filter,
                                       GeoPoint here) {
    ArrangedQuakes arranged;
    arranged.set_order(order);
    arranged.set_filter(std::move(filter));
    arranged.set_here(here);
    arranged.set_events(std::move(events));
    return arranged;
}

ArrangedQuakes QuakeWatch::arranged_apart(Result events, QuakeOrder order, QuakeFilter filter,
                                          GeoPoint here) {
    ArrangedQuakes arranged = arrangement(std::move(events), order, std::move(filter), here);
    arranged.arrange_if_behind();
    return arranged;
}

void QuakeWatch::show_arranged_archive(ArrangedQuakes arranged) {
    // The arrangement replaced (with the places it folded for a filter, tens of thousands of
    // texts) is let go off the UI thread, as a result is.
    auto replaced = std::make_shared<ArrangedQuakes>(std::exchange(arranged_, std::move(arranged)));
    showing_archive_ = true;
    arranged_anew();
    // Once the frame that shows the new one is drawn, on the pool that made it, whose memory it
    // is: tens of thousands of texts freed beside a repaint slow it down.
    QTimer::singleShot(let_go_after_, this, [replaced = std::move(replaced)]() mutable {
        QThreadPool::globalInstance()->start(
            [replaced = std::move(replaced)]() mutable { replaced.reset(); });
    });
}

void QuakeWatch::show_feed() {
    if (!showing_archive_) return;
    showing_archive_ = false;
    archive_events_.reset();
    archive_counts_.reset();
    ++arranging_;  // what a worker may still bring is not wanted
    auto replaced = std::make_shared<ArrangedQuakes>(
        std::exchange(arranged_, arrangement(feed_result_, order_, filter_, here_)));
    arranged_anew();
    let_go_later(std::move(replaced));
}

void QuakeWatch::set_order(QuakeOrder order) {
    if (order == order_) return;
    order_ = order;
    if (showing_archive_) {
        arrange_archive();
        emit archive_view_changed();
    } else if (arranged_.set_order(order))
        arranged_anew();
}

void QuakeWatch::set_filter(QuakeFilter filter) {
    if (filter == filter_) return;
    filter_ = filter;
    if (showing_archive_) {
        arrange_archive();
        emit archive_view_changed();
    } else if (arranged_.set_filter(std::move(filter)))
        arranged_anew();
}

void QuakeWatch::set_here(GeoPoint here) {
    if (here == here_) return;
    here_ = here;
    survey_.reset();
    // Measured from another place, the archive's order or filter may be another.
    if (showing_archive_) {
        if (order_ == QuakeOrder::Nearest || order_ == QuakeOrder::ShakingHere ||
            filter_.felt_here_only) {
            arrange_archive();
            emit archive_view_changed();
        }
    } else if (arranged_.set_here(here)) {
        arranged_anew();
    }
}

const QuakeSurvey& QuakeWatch::survey() const {
    if (!survey_) {
        // Measured from a place beside the watched one, whose survey the worker may have made.
        const auto known = std::ranges::find(other_surveys_, here_, &PlaceSurvey::place);
        survey_ =
            known != other_surveys_.end() ? known->survey : survey_quakes(*feed_result_, here_);
    }
    return *survey_;
}

const QuakeSurvey& QuakeWatch::survey_at(GeoPoint place) const {
    if (place == here_) return survey();
    const auto known = std::ranges::find(other_surveys_, place, &PlaceSurvey::place);
    if (known != other_surveys_.end()) return known->survey;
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
    return selected_ ? &arranged_.all()[arranged_.shown()[*selected_]] : nullptr;
}

void QuakeWatch::select_shown(std::optional<std::size_t> index) {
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

bool QuakeWatch::in_result(const std::string& identity) const {
    return std::ranges::any_of(arranged_.all(), [&identity](const QuakeEvent& e) {
        return event_identity(e) == identity;
    });
}

}  // namespace nimbrel
