// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/alerts/alert_notifications.h"

#include "foundation/settings/config_store.h"
#include "shell/alerts/alert_delivery.h"

namespace nimbrel {

namespace {

// Where the file of what was told keeps what is muted and snoozed.
constexpr const char* GATE_KEY = "quiet";

}  // namespace

AlertNotifications::AlertNotifications(SaveQueue& saves, std::filesystem::path told_path,
                                       QObject* parent)
    : QObject(parent),
      saves_(saves),
      told_path_(std::move(told_path)),
      told_saved_(load_config(told_path_)),
      news_(AlertNews::from_json(told_saved_)),
      gate_(AlertGate::from_json(told_saved_.find(GATE_KEY))) {}

AlertNotifications::~AlertNotifications() = default;

void AlertNotifications::add_channel(AlertDelivery* channel) {
    channels_.push_back(channel);
}

void AlertNotifications::set_gate(std::function<TimePoint()> clock, QuietFn quiet,
                                  MinuteFn minute) {
    clock_ = std::move(clock);
    quiet_ = std::move(quiet);
    minute_ = std::move(minute);
}

void AlertNotifications::update(const AlertsNow& alerts) {
    const std::vector<Notice> notices = news_.update(alerts);
    remember_told();
    if (!quiet_) {
        for (const Notice& n : notices) deliver(n);
        return;
    }
    // What is news counts as told either way: what the quiet hours hold back is summed up at
    // their end, never told one by one afterwards.
    const TimePoint now = clock_();
    const int minute = minute_(now);
    gate_.quiet = quiet_();
    for (const Notice& n : notices) {
        const std::string& place =
            n.place < alerts.places.size() ? alerts.places[n.place].label : std::string();
        if (gate_.decide(n, place, place + " " + n.identity, n.grade, now, minute) == Verdict::Tell)
            deliver(n);
    }
    if (const std::optional<Notice> summary = gate_.summary(minute)) deliver(*summary);
}

void AlertNotifications::deliver(const Notice& n) {
    bool shown = false;
    for (AlertDelivery* channel : channels_) shown = channel->deliver(n) || shown;
    // "Show" on a notification shows what it told of.
    if (shown && n.place == 0 && n.event) told_events_[static_cast<std::size_t>(n.kind)] = n.event;
}

void AlertNotifications::mute(const std::string& place, std::optional<AlertKind> kind) {
    gate_.mute(place, kind);
    remember_told();
    emit mutes_changed();
}

void AlertNotifications::unmute(const std::string& place, std::optional<AlertKind> kind) {
    gate_.unmute(place, kind);
    remember_told();
    emit mutes_changed();
}

void AlertNotifications::tell(const std::string& summary, const std::string& body) {
    for (AlertDelivery* channel : channels_) channel->tell(summary, body);
}

void AlertNotifications::remember_told() {
    JsonObject told = news_.to_json();
    // Only once something is muted or snoozed: the file of one who never does stays as it was.
    if (JsonObject gate = gate_.to_json(); !gate.empty()) told.set(GATE_KEY, Json(std::move(gate)));
    if (told == told_saved_) return;
    told_saved_ = told;
    saves_.save(std::move(told), told_path_);
}

}  // namespace nimbrel
