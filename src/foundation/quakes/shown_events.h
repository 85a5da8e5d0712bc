// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include "foundation/records.h"

namespace nimbrel {

// Some events of a result, in an order of their own, without copying them: the result and the
// indices of the events shown are shared. A month's feed holds some ten thousand events, and
// copying them for each view costs milliseconds.
class ShownEvents {
  public:
    using Indices = std::vector<std::size_t>;

    ShownEvents() = default;
    ShownEvents(std::shared_ptr<const std::vector<QuakeEvent>> all,
                std::shared_ptr<const Indices> shown)
        : all_(std::move(all)), shown_(std::move(shown)) {}

    std::size_t size() const { return shown_->size(); }
    bool empty() const { return shown_->empty(); }
    const QuakeEvent& operator[](std::size_t i) const { return (*all_)[(*shown_)[i]]; }
    const QuakeEvent& front() const { return (*this)[0]; }
    // Where the i-th event shown sits in the whole result.
    std::size_t index_in_result(std::size_t i) const { return (*shown_)[i]; }
    const std::shared_ptr<const std::vector<QuakeEvent>>& result() const { return all_; }
    // The indices too are shared: each view holds the same list, not a copy of its own.
    const Indices& indices() const { return *shown_; }

  private:
    template <typename T>
    static std::shared_ptr<const T> none() {
        static const auto empty = std::make_shared<const T>();
        return empty;
    }

    std::shared_ptr<const std::vector<QuakeEvent>> all_ = none<std::vector<QuakeEvent>>();
    std::shared_ptr<const Indices> shown_ = none<Indices>();
};

}  // namespace nimbrel
