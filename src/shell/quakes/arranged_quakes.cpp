// SPDX-License-Identifier: GPL-3.0-or-later
#include "arranged_quakes.h"

#include "foundation/quakes/shaking.h"
#include "widgets/qt_text.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <utility>

namespace nimbrel {

namespace {

// Sorts the indices by a value, larger or smaller first; events without it go last, and ties
// keep the order they came in.
template <typename Value, typename Better>
void sort_by(std::span<std::size_t> indices, const std::vector<Value>& values, Better better) {
    std::ranges::stable_sort(indices, [&values, better](std::size_t a, std::size_t b) {
        const Value& va = values[a];
        const Value& vb = values[b];
        // A value goes before a missing one, and two missing ones count as equal, which keeps the
        // ordering consistent for the sort and leaves them in their old order.
        if (!va || !vb) return va.has_value() && !vb.has_value();
        return better(*va, *vb);
    });
}

}  // namespace

void ArrangedQuakes::set_events(std::shared_ptr<const std::vector<QuakeEvent>> events) {
    events_ = std::move(events);
    // arrange() tells stale folded places only by their number, so a new result with as many
    // events as the old would be searched by the old texts.
    folded_places_.clear();
    behind_ = true;
}

void ArrangedQuakes::set_events(std::vector<QuakeEvent> events) {
    set_events(std::make_shared<const std::vector<QuakeEvent>>(std::move(events)));
}

bool ArrangedQuakes::set_order(QuakeOrder order) {
    if (order == order_) return false;
    order_ = order;
    behind_ = true;
    return true;
}

bool ArrangedQuakes::set_filter(QuakeFilter filter) {
    if (filter == filter_) return false;
    // The folded places stay, since they depend on the events and not on the filter.
    filter_ = std::move(filter);
    behind_ = true;
    return true;
}

bool ArrangedQuakes::set_here(GeoPoint here) {
    if (here.lat == here_.lat && here.lon == here_.lon) return false;
    here_ = here;
    // The new place is stored either way, but the list goes stale only if its order or filter
    // measures from it. A later change to Nearest then uses the right place.
    const bool from_here = order_ == QuakeOrder::Nearest || order_ == QuakeOrder::ShakingHere ||
                           filter_.felt_here_only;
    // An earlier change still waiting to be arranged must not be forgotten when this one needs
    // nothing.
    behind_ = behind_ || from_here;
    return from_here;
}

void ArrangedQuakes::arrange_if_behind() const {
    if (behind_) arrange();
}

void ArrangedQuakes::arrange() const {
    behind_ = false;
    const std::vector<QuakeEvent>& events = *events_;
    // The spare list is refilled only when nobody else holds it; a view that still has it through
    // shown_events() would otherwise see its indices change.
    std::shared_ptr<std::vector<std::size_t>> shown =
        spare_ && spare_.use_count() == 1 ? std::move(spare_)
                                          : std::make_shared<std::vector<std::size_t>>();
    shown->clear();
    const QString needle = qtext(filter_.place).toCaseFolded();
    if (!filter_.keeps_all()) shown->reserve(events.size());
    // Also skipped when there are no events, as both sizes are then 0.
    if (!needle.isEmpty() && folded_places_.size() != events.size()) {
        folded_places_.clear();
        folded_places_.reserve(events.size());
        for (const QuakeEvent& e : events) folded_places_.push_back(qtext(e.place).toCaseFolded());
    }
    if (filter_.keeps_all()) {
        shown->resize(events.size());
        std::iota(shown->begin(), shown->end(), std::size_t{0});
    } else {
        const IntensityAt intensity_here(here_);
        for (std::size_t i = 0; i < events.size(); ++i) {
            const QuakeEvent& e = events[i];
            // With a minimum of 4.5, an event of exactly 4.5 stays, and one without a magnitude is
            // dropped.
            if (filter_.min_mag && !(e.mag && *e.mag >= *filter_.min_mag)) continue;
            if (!needle.isEmpty() && !folded_places_[i].contains(needle)) continue;
            if (filter_.felt_here_only) {
                const std::optional<double> intensity = intensity_here(e);
                // An event whose intensity cannot be told is dropped like one below level 2.
                if (!intensity || intensity_level(*intensity) < 2) continue;
            }
            // Indices are added in rising order, so the list is in the feed's order before sort(),
            // which Newest relies on.
            shown->push_back(i);
        }
    }
    sort(*shown);
    // The two lists trade roles: with A shown and B spare, B is filled and shown, and A becomes
    // the spare for the next arrangement.
    spare_ = std::exchange(shown_, std::move(shown));
}

void ArrangedQuakes::sort(std::vector<std::size_t>& shown) const {
    const std::vector<QuakeEvent>& events = *events_;
    if (order_ == QuakeOrder::Newest) return;  // the feed's own order
    // Keys are looked up by event index, not by position in shown, so there is room for the whole
    // result: for shown {2, 5} only key[2] and key[5] are filled.
    std::vector<std::optional<double>> key(events.size());
    switch (order_) {
        case QuakeOrder::Newest:
            return;
        case QuakeOrder::Strongest:
            // An event without a magnitude leaves its key empty, and sort_by puts it last.
            for (std::size_t i : shown) key[i] = events[i].mag;
            sort_by(shown, key, std::greater<>());
            return;
        case QuakeOrder::Deepest:
            for (std::size_t i : shown) key[i] = events[i].depth_km;
            sort_by(shown, key, std::greater<>());
            return;
        case QuakeOrder::Nearest:
            for (std::size_t i : shown)
                key[i] = great_circle_km(here_, {events[i].lat, events[i].lon});
            sort_by(shown, key, std::less<>());
            return;
        case QuakeOrder::ShakingHere: {
            for (const IntensityAt intensity(here_); std::size_t i : shown)
                key[i] = intensity(events[i]);
            // Most events of a feed are far from any one place and read I, the least: only those
            // above it are sorted, and the rest keep the feed's order after them, as a sort of
            // all would leave them (the ones without a magnitude last).
            const auto rest =
                std::stable_partition(shown.begin(), shown.end(),
                                      [&key](std::size_t i) { return key[i] && *key[i] > 1.0; });
            sort_by(std::span(shown.begin(), rest), key, std::greater<>());
            // Intensities none, 1.0, 3.2, 1.0, 5.1 have become 5.1, 3.2 in front and none, 1.0,
            // 1.0 behind; this step moves the empty one to the end.
            std::stable_partition(rest, shown.end(),
                                  [&key](std::size_t i) { return key[i].has_value(); });
            return;
        }
    }
}

}  // namespace nimbrel
