// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/quakes/shaking.h"
#include "foundation/records.h"
#include "shell/quakes/arranged_quakes.h"

namespace nimbrel {

// The earthquakes: the whole latest result of the chosen feed, the events shown (that result,
// or the archive's events while the Earthquakes tab shows the archive), the part of them shown
// (filtered, then sorted) and the one event selected. The alerts, the Overview and the tray read
// the feed's result; the table, the map, the details lines and "Show" on a notification read
// and write what is shown and its one selection. An event shown is addressed by its place in the
// shown list, which is its row in the table (for the first rows) and its index on the map;
// across results it is known by its identity (event_identity).
class QuakeWatch : public QObject {
    Q_OBJECT

  public:
    using Result = std::shared_ptr<const std::vector<QuakeEvent>>;

    // What a new result or arrangement replaced is let go `let_go_after` later, past the frame
    // that shows the new one: freed beside that frame (thousands of blocks, with the C library's
    // memory handed back after), it slowed the frame.
    QuakeWatch(QObject* parent, std::chrono::milliseconds let_go_after);

    // What is shown, arranged.
    const ArrangedQuakes& arranged() const { return arranged_; }
    // The feed's latest result, this run's or the archive's standing in for it.
    const std::vector<QuakeEvent>& all() const { return *feed_result_; }
    const Result& result() const { return feed_result_; }
    // The feed's result as the alerts weigh it: this run's only.
    const std::vector<QuakeEvent>& fresh() const;
    // The strongest event of the result and those felt at the place (II or more), worked out
    // once for each result and place: the alerts, the Overview and the tray all read them.
    const QuakeSurvey& survey() const;
    // The same for any place (a place beside the watched one): the survey the worker made for it,
    // else one made here once for the result.
    const QuakeSurvey& survey_at(GeoPoint place) const;
    const std::vector<ShakingAt>& felt_here() const { return survey().felt_here; }
    // Whether a result has come in this run (until then the feed is not known to be quiet).
    bool heard() const { return heard_; }
    // When the archive's result that stands in for the feed's was fetched; none once this run's
    // first result came (or when none stands in).
    std::optional<TimePoint> archived_as_of() const { return archived_as_of_; }
    // Whether the archive's events are shown rather than the feed's.
    bool showing_archive() const { return showing_archive_; }
    // While the archive is shown a page at a time: how many of its events pass the filter, and
    // how many its span holds (none: the archive's events shown are all there are).
    struct ArchiveCounts {
        std::size_t matching = 0;
        std::size_t total = 0;
    };
    const std::optional<ArchiveCounts>& archive_counts() const { return archive_counts_; }

    // A new result; nothing is selected afterwards. The one it replaces is let go off the UI
    // thread. Its surveys, made elsewhere for the place measured from and others, are taken as
    // they are.
    void set_result(Result events, const std::vector<PlaceSurvey>& surveys = {});
    // What the archive last knew of the feed, fetched at `as_of`, until this run's first result:
    // shown and surveyed as a result is, but not heard. Dropped once a result came.
    void set_archived(Result events, const std::vector<PlaceSurvey>& surveys, TimePoint as_of);
    // The archive's events shown instead of the feed's (a new set each time asked): arranged on a
    // worker, as is every new order, filter or place while they are shown (a year of them takes
    // tens of milliseconds), and shown once arranged. The feed's again, arranged at once.
    // Nothing is selected afterwards. With `counts`, the events are a page of the archive,
    // already in the order and through the filter at hand, and the counts say of the whole.
    void show_archive(Result events, std::optional<ArchiveCounts> counts = std::nullopt);
    // The order, filter and place the archive's page is asked in.
    QuakeOrder order() const { return order_; }
    const QuakeFilter& filter() const { return filter_; }
    GeoPoint here() const { return here_; }
    void show_feed();
    // The archive's events arranged as asked, on any thread.
    static ArrangedQuakes arranged_apart(Result events, QuakeOrder order, QuakeFilter filter,
                                         GeoPoint here);
    // Shows an arrangement of the archive's events made apart: what a worker hands back.
    void show_arranged_archive(ArrangedQuakes arranged);
    // Each arranges what is shown anew when it changed; nothing is selected afterwards.
    void set_order(QuakeOrder order);
    void set_filter(QuakeFilter filter);
    // The place "Nearest first" measures from.
    void set_here(GeoPoint here);

    // The event selected, as its place in the shown list, and the event itself.
    std::optional<std::size_t> selected_shown() const { return selected_; }
    const QuakeEvent* selected() const;
    // Selects the event at a place in the shown list; none, or a place past its end, clears it.
    void select_shown(std::optional<std::size_t> index);
    // Where an event known by its identity is in the shown list, and whether the result has it
    // at all (a filter may hide it).
    std::optional<std::size_t> shown_index_of(const std::string& identity) const;
    bool in_result(const std::string& identity) const;

  signals:
    // The feed's result changed (what is shown with it, unless the archive is).
    void result_changed();
    // The order, the filter or the place measured from changed while the archive is shown: a
    // page of it is asked anew.
    void archive_view_changed();
    // What is shown changed: its order, its filter, or the place it is measured from.
    void arrangement_changed();
    void selection_changed();

  private:
    // Whether there was a selection to drop.
    bool drop_selection();
    // What is shown was arranged anew: nothing is selected afterwards.
    void arranged_anew();
    void take_result(Result events, const std::vector<PlaceSurvey>& surveys);
    // The events with an order, a filter and a place, arranged once read.
    static ArrangedQuakes arrangement(Result events, QuakeOrder order, QuakeFilter filter,
                                      GeoPoint here);
    // Has a worker arrange the archive's events with the order, filter and place asked for.
    void arrange_archive();
    // Lets go of what `held` holds off the UI thread, once the frame that shows what replaced it
    // is drawn.
    void let_go_later(std::shared_ptr<const void> held);

    std::chrono::milliseconds let_go_after_;
    ArrangedQuakes arranged_;
    Result feed_result_ = std::make_shared<const std::vector<QuakeEvent>>();
    bool showing_archive_ = false;
    std::optional<ArchiveCounts> archive_counts_;
    // The archive's events asked to be shown, and what they are to be arranged by (what is shown
    // may still be arranged by what was asked before).
    Result archive_events_;
    QuakeOrder order_ = QuakeOrder::Newest;
    QuakeFilter filter_;
    GeoPoint here_{0.0, 0.0};
    // The number of the newest arrangement asked of a worker: what an older one brings is not
    // wanted.
    std::uint64_t arranging_ = 0;
    std::optional<TimePoint> archived_as_of_;
    mutable std::optional<QuakeSurvey> survey_;
    // The surveys of other places for this result; a handful of places, so a list, and one that
    // keeps what it holds in place as it grows (a survey read may be held while another is made).
    mutable std::deque<PlaceSurvey> other_surveys_;
    bool heard_ = false;
    std::optional<std::size_t> selected_;
};

}  // namespace nimbrel
