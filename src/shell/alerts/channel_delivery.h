// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "feeds/alert_channels.h"
#include "feeds/http_client.h"
#include "foundation/alerts/channel_rate.h"
#include "foundation/files/secret_file.h"
#include "shell/alerts/alert_delivery.h"

namespace nimbrel {

class SettingsModel;

// The channels outside the desktop (a phone's ntfy topic, a web hook) as one channel of
// delivery. Each notice for a channel that is on is stored in the outbox (the archive's file)
// and sent from it on a worker, so that the UI thread never waits for a server and neither a
// failure nor a kill loses a message; a channel's failure never holds up another.
class ChannelDelivery : public QObject, public AlertDelivery {
    Q_OBJECT

  public:
    enum class Channel { Ntfy, Hook };

    ChannelDelivery(const SettingsModel& settings, std::filesystem::path archive,
                    SecretFile secrets, HttpOptions http, std::function<TimePoint()> clock,
                    QObject* parent = nullptr);
    ~ChannelDelivery() override;

    bool deliver(const Notice& notice) override;
    void tell(const std::string& summary, const std::string& body) override;
    // "Send Test": a message that says it is one, on the channel as its settings stand.
    void send_test(Channel channel);

    // The channels' secrets ("ntfy_token", "hook_secret"), read from their file once and kept
    // here, so that a notice never waits for the file.
    const std::string& secret(std::string_view name) const;
    // Keeps a secret (empty: forgets it); the system's words on a failure, empty on success.
    std::string set_secret(std::string_view name, const std::string& value);

  signals:
    // A server refused a message for good (its words), once for each.
    void refused(const QString& channel, const QString& why);
    // A round of sending ended: how many went.
    void sent(int count);

  private:
    struct Pending {
        std::string identity;
        ChannelRequest request;
    };
    struct Back;

    bool on(Channel channel) const;
    void queue(Channel channel, const Notice& notice);
    // Each channel sends on a worker of its own: a server that hangs holds up no other.
    void send_round(Channel channel);
    void round_done(Channel channel, const std::vector<std::string>& refused, int sent,
                    std::optional<TimePoint> next);

    const SettingsModel& settings_;
    const std::filesystem::path archive_;
    const SecretFile secrets_;
    std::string ntfy_token_;
    std::string hook_secret_;
    const HttpOptions http_;
    const std::function<TimePoint()> clock_;
    // By channel, in the order of Channel.
    std::array<ChannelRate, 2> rates_;
    std::array<std::vector<Pending>, 2> pending_;
    std::array<bool, 2> in_flight_{};
    std::array<QTimer, 2> retry_;
    std::uint64_t numbered_ = 0;
    std::shared_ptr<Back> back_;
};

}  // namespace nimbrel
