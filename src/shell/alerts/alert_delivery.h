// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "foundation/alerts/alert_news.h"

namespace nimbrel {

// One way of telling the user of an alert outside the window: the desktop's notifications today;
// a phone or a web hook, and the rules of when to tell (a floor, quiet hours), are each one more
// of these, fed from AlertNotifications as this one is. What a notice says and whether it is news
// are decided before it gets here; a channel decides only whether and how it shows it.
class AlertDelivery {
  public:
    AlertDelivery() = default;
    AlertDelivery(const AlertDelivery&) = delete;
    AlertDelivery& operator=(const AlertDelivery&) = delete;
    virtual ~AlertDelivery() = default;

    // Shows the notice; false when the channel shows none now (turned off).
    virtual bool deliver(const Notice& notice) = 0;
    // A notice that is no alert, which the user's own act asked for (closing the window into the
    // tray): told whatever the settings say, where the channel can.
    virtual void tell(const std::string& summary, const std::string& body) = 0;
};

}  // namespace nimbrel
