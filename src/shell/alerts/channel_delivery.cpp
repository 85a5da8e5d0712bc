// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/alerts/channel_delivery.h"

#include <mutex>

#include "feeds/channel_sender.h"
#include "feeds/fetch_worker.h"
#include "shell/settings/settings_model.h"
#include "widgets/qt_text.h"
#include "widgets/ui_mailbox.h"

namespace nimbrel {

namespace {

// Sends alert notices to an ntfy topic and a web hook without making the UI thread wait for a
// server. deliver() applies the channel's rate, queue() turns a notice into a finished request in
// pending_, and send_round() hands the batch to a worker, which stores it in the outbox and then
// sends what is due. The answer returns through the mailbox to round_done(), which starts the next
// round or sets the retry timer. The arrays indexed by Channel belong to the delivery's own
// thread; a worker gets copies or what was moved out of them.
constexpr std::array<const char*, 2> CHANNEL_NAMES = {"ntfy", "hook"};

// Ntfy is 0 and Hook is 1, so the names must keep the enum's order. They also key the messages in
// the outbox: after a renaming, those stored under the old name would no longer be found.
const char* name_of(ChannelDelivery::Channel c) {
    return CHANNEL_NAMES[static_cast<std::size_t>(c)];
}

// A message that names its number in the outbox, so that a receiver may drop one it has seen
// (a kill after the server took it and before the outbox heard so sends it once more).
std::string message_id(std::uint64_t n, TimePoint at) {
    // The counter starts afresh with each run, so the time tells runs apart and the counter tells
    // apart messages of one instant: a run's first two end in "-1" and "-2".
    return std::to_string(at.time_since_epoch().count()) + "-" + std::to_string(n);
}

}  // namespace

// Where a round's answer goes back: to the delivery while it lives, through its mailbox.
struct ChannelDelivery::Back {
    // Guards both fields below. Workers share ownership of this struct, so it can outlive the
    // delivery, and a null owner tells them that the delivery is gone.
    std::mutex mutex;
    ChannelDelivery* owner = nullptr;
    std::unique_ptr<UiMailbox> mailbox;
};

ChannelDelivery::ChannelDelivery(const SettingsModel& settings, std::filesystem::path archive,
                                 SecretFile secrets, HttpOptions http,
                                 std::function<TimePoint()> clock, QObject* parent)
    : QObject(parent),
      settings_(settings),
      archive_(std::move(archive)),
      secrets_(std::move(secrets)),
      http_(std::move(http)),
      clock_(std::move(clock)),
      back_(std::make_shared<Back>()) {
    ntfy_token_ = secrets_.read("ntfy_token").value_or("");
    hook_secret_ = secrets_.read("hook_secret").value_or("");
    back_->owner = this;
    back_->mailbox = std::make_unique<UiMailbox>(this);
    for (const Channel c : {Channel::Ntfy, Channel::Hook}) {
        QTimer& retry = retry_[static_cast<std::size_t>(c)];
        retry.setSingleShot(true);
        connect(&retry, &QTimer::timeout, this, [this, c] { send_round(c); });
        // What a run before left in the outbox goes now, while the channel is still on.
        if (on(c)) QTimer::singleShot(0, this, [this, c] { send_round(c); });
    }
}

// Taking the lock waits for a worker that is just posting its answer; one that finishes later
// finds no owner and drops it.
ChannelDelivery::~ChannelDelivery() {
    std::lock_guard lock(back_->mutex);
    back_->owner = nullptr;
    back_->mailbox.reset();
}

const std::string& ChannelDelivery::secret(std::string_view name) const {
    return name == "hook_secret" ? hook_secret_ : ntfy_token_;
}

std::string ChannelDelivery::set_secret(std::string_view name, const std::string& value) {
    std::string failure = secrets_.write(name, value);
    // The copy in memory changes only once the file is written, so after a failure the old secret
    // stays in use.
    if (failure.empty()) (name == "hook_secret" ? hook_secret_ : ntfy_token_) = value;
    return failure;
}

// A channel that is switched on but whose topic or address doesn't pass the check counts as off.
bool ChannelDelivery::on(Channel channel) const {
    const Settings& s = settings_.values();
    return channel == Channel::Ntfy
               ? s.ntfy_on && valid_ntfy_topic(s.ntfy_topic) && channel_address(s.ntfy_server)
               : s.hook_on && channel_address(s.hook_url);
}

// True means that some channel is on, even if its rate held this notice back.
bool ChannelDelivery::deliver(const Notice& notice) {
    bool any = false;
    for (const Channel c : {Channel::Ntfy, Channel::Hook}) {
        if (!on(c)) continue;
        any = true;
        ChannelRate& rate = rates_[static_cast<std::size_t>(c)];
        const TimePoint now = clock_();
        // Asked before admit(), so that the count of what was held back is queued ahead of the new
        // notice: after 3 held back, "and 3 more alerts" goes first.
        if (const std::optional<std::size_t> folded = rate.folded(now)) {
            Notice more;
            more.kind = notice.kind;
            more.summary = "and " + std::to_string(*folded) + " more alerts";
            more.body = "Told in the window; the channel's share of the hour was used up.";
            queue(c, more);
        }
        if (rate.admit(now)) queue(c, notice);
        // What an earlier round left waiting goes on its own timer.
        if (!pending_[static_cast<std::size_t>(c)].empty()) send_round(c);
    }
    return any;
}

void ChannelDelivery::tell(const std::string&, const std::string&) {
    // What the user's own act asked for (closing into the tray) is for this desktop alone.
}

// Passes by on() and the rate, so a channel that is off can be tried and a test uses up none of
// the hour's share.
void ChannelDelivery::send_test(Channel channel) {
    Notice test;
    test.kind = AlertKind::Warning;
    test.summary = "Nimbrel test";
    test.body = "A test of this channel, sent from the Settings tab.";
    test.identity = "test";
    queue(channel, test);
    send_round(channel);
}

void ChannelDelivery::queue(Channel channel, const Notice& notice) {
    const Settings& s = settings_.values();
    const TimePoint now = clock_();
    // The alert only points at the notice, so the request is built here while the notice still
    // lives, from the settings and secret of this moment.
    const ChannelAlert alert{&notice, notice.place == 0 ? s.location_label : std::string(),
                             message_id(++numbered_, now), now,
                             notice.event ? notice.event->url : std::string()};
    ChannelRequest request = channel == Channel::Ntfy
                                 ? ntfy_request({s.ntfy_server, s.ntfy_topic, ntfy_token_}, alert)
                                 : hook_request({s.hook_url, hook_secret_}, alert);
    pending_[static_cast<std::size_t>(channel)].push_back({notice.identity, std::move(request)});
}

void ChannelDelivery::send_round(Channel channel) {
    const auto i = static_cast<std::size_t>(channel);
    if (in_flight_[i]) return;  // the round under way takes what waits when it is done
    in_flight_[i] = true;
    // The captures are evaluated on the calling thread: pending_ is emptied here, and notices
    // queued from now on wait for the next round.
    const bool started = start_fetch_worker(
        [back = back_, channel, name = name_of(channel), handed = std::exchange(pending_[i], {}),
         archive = archive_, http = http_, now = clock_()]() mutable {
            std::vector<std::string> refused;
            int sent = 0;
            std::optional<TimePoint> next;
            try {
                Outbox outbox(archive);
                // The whole batch is stored before anything is sent, so a kill during the sending
                // leaves the messages in the outbox for a later round.
                for (const Pending& p : handed)
                    outbox.put(name, p.identity, request_payload(p.request), now);
                const SendRound round = send_due(
                    outbox, name, [&http](const ChannelRequest& r) { post_request(r, http); }, now);
                sent = round.sent;
                refused = round.refused;
                // With the latest possible time as the limit, a waiting message counts however far
                // off its next try is.
                if (const auto waiting = outbox.next_due(name, TimePoint::max()))
                    next = waiting->next_at;
            } catch (const std::exception& e) {
                refused.emplace_back(std::string("the outbox: ") + e.what());
            }
            // Held over both the check and the post, so that the destructor can't take the mailbox
            // away in between.
            std::lock_guard lock(back->mutex);
            if (back->owner == nullptr) return;
            back->mailbox->post([owner = back->owner, channel, refused = std::move(refused), sent,
                                 next] { owner->round_done(channel, refused, sent, next); });
        });
    if (!started) in_flight_[i] = false;
}

void ChannelDelivery::round_done(Channel channel, const std::vector<std::string>& refused, int sent,
                                 std::optional<TimePoint> next) {
    const auto i = static_cast<std::size_t>(channel);
    // Cleared first, since send_round() below returns at once while the flag is set.
    in_flight_[i] = false;
    for (const std::string& why : refused) emit this->refused(name_of(channel), qtext(why));
    emit this->sent(sent);
    // The new round also looks through the outbox and reports its own next time, so the one given
    // here can be dropped.
    if (!pending_[i].empty()) {
        send_round(channel);
        return;
    }
    if (next) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*next - clock_());
        // A time already past gives a negative wait, which is raised to 0: due 2 s ago means -2000
        // ms, so the round starts at once. Starting the timer again replaces an earlier wait.
        retry_[i].start(std::max(wait, std::chrono::milliseconds(0)));
    }
}

}  // namespace nimbrel
