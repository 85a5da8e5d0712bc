// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/alerts/channel_rate.h"

namespace nimbrel {

void ChannelRate::forget_before(TimePoint now) {
    while (!sent_.empty() && now - sent_.front() >= std::chrono::hours(1)) sent_.pop_front();
}

bool ChannelRate::admit(TimePoint now) {
    forget_before(now);
    // What was folded goes first, so that the count tells of what came before.
    if (folded_ > 0 || sent_.size() >= CHANNEL_MESSAGES_PER_HOUR) {
        ++folded_;
        return false;
    }
    sent_.push_back(now);
    return true;
}

std::optional<std::size_t> ChannelRate::folded(TimePoint now) {
    forget_before(now);
    if (folded_ == 0 || sent_.size() >= CHANNEL_MESSAGES_PER_HOUR) return std::nullopt;
    sent_.push_back(now);
    return std::exchange(folded_, 0);
}

}  // namespace nimbrel
