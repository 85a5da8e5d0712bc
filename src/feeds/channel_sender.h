// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alert_channels.h"
#include "foundation/alerts/outbox.h"
#include "http_client.h"

namespace nimbrel {

// A request as the outbox keeps it, and back; none for a text of another shape.
std::string request_payload(const ChannelRequest& request);
std::optional<ChannelRequest> request_from_payload(const std::string& payload);

// What one round of sending did: how many went, and the final failures in the words of the
// servers (each to be said once, in the log and the status line).
struct SendRound {
    int sent = 0;
    std::vector<std::string> refused;
};

// Sends the channel's messages that are due, oldest first, each through `post` (the request:
// throws HttpError when the server does not take it). A server's 4xx other than 429 is final
// for that message; any other failure waits its turn, and the messages behind it with it, so
// that they arrive in order.
using PostFn = std::function<void(const ChannelRequest& request)>;
SendRound send_due(Outbox& outbox, const std::string& channel, const PostFn& post, TimePoint now);

// Posts over https (or plain http to this machine), within the options' limits.
void post_request(const ChannelRequest& request, HttpOptions options);

}  // namespace nimbrel
