// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

#include "foundation/records.h"

namespace nimbrel {

// The most messages a channel sends in an hour: the public ntfy server allows an address some
// 250 a day.
inline constexpr std::size_t CHANNEL_MESSAGES_PER_HOUR = 30;

// A channel's share of the hour: a message over it is not sent but counted, and the count goes
// as one message ("and N more") once the hour has room again.
class ChannelRate {
  public:
    // Whether a message may go at `now`; one that may not is counted.
    bool admit(TimePoint now);
    // The messages counted since, once one more may go (which it takes); none before.
    std::optional<std::size_t> folded(TimePoint now);

  private:
    void forget_before(TimePoint now);

    std::deque<TimePoint> sent_;
    std::size_t folded_ = 0;
};

}  // namespace nimbrel
