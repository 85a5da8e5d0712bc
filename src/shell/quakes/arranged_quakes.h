// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/geo/geo.h"
#include "foundation/quakes/quake_arrangement.h"
#include "foundation/quakes/shown_events.h"
#include "foundation/records.h"

namespace nimbrel {

// The whole earthquake result and the part of it the table and the map show: filtered, then
// sorted. The alerts and the Overview read the whole result; the views read what is shown.
// What is shown is worked out when it is next read, not when the result, order, filter or place
// changes: a result that comes while neither the table nor the map is in sight costs nothing
// more. It is meant for one thread at a time (reading it may arrange it).
class ArrangedQuakes {
  public:
    // A new result: what is shown is worked out anew with the order and filter at hand.
    void set_events(std::shared_ptr<const std::vector<QuakeEvent>> events);
    void set_events(std::vector<QuakeEvent> events);
    // Each has what is shown worked out anew, and returns false when nothing changed.
    bool set_order(QuakeOrder order);
    bool set_filter(QuakeFilter filter);
    // The place that "Nearest first", "Shaking here" and "Felt here only" measure from; true
    // when what is shown changed with it.
    bool set_here(GeoPoint here);
    // Works out what is shown now if anything changed since it last was: a worker that arranges
    // for the UI thread does it before handing the arrangement over.
    void arrange_if_behind() const;

    const std::vector<QuakeEvent>& all() const { return *events_; }
    const std::shared_ptr<const std::vector<QuakeEvent>>& result() const { return events_; }
    // Indices into all(), in the order shown.
    const std::vector<std::size_t>& shown() const {
        arrange_if_behind();
        return *shown_;
    }
    // The events shown, sharing the result and the list of what is shown.
    ShownEvents shown_events() const {
        arrange_if_behind();
        return {events_, shown_};
    }
    QuakeOrder order() const { return order_; }
    const QuakeFilter& filter() const { return filter_; }
    GeoPoint here() const { return here_; }

  private:
    void arrange() const;
    void sort(std::vector<std::size_t>& shown) const;

    std::shared_ptr<const std::vector<QuakeEvent>> events_ =
        std::make_shared<const std::vector<QuakeEvent>>();
    // Each arrangement fills a list of its own: the views keep the one they were given. The one
    // before that, which nobody holds by then, is filled next, so that no arrangement touches
    // new memory. Made when read, hence mutable.
    mutable std::shared_ptr<std::vector<std::size_t>> shown_ =
        std::make_shared<std::vector<std::size_t>>();
    mutable std::shared_ptr<std::vector<std::size_t>> spare_;
    mutable bool behind_ = false;
    QuakeOrder order_ = QuakeOrder::Newest;
    QuakeFilter filter_;
    GeoPoint here_{0.0, 0.0};
    // The places case-folded, made the first time a text filter needs them for this result.
    mutable std::vector<QString> folded_places_;
};

}  // namespace nimbrel
