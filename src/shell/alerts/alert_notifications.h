// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/alerts/alert_gate.h"
#include "foundation/alerts/alert_news.h"
#include "foundation/files/save_queue.h"
#include "foundation/json/json.h"

namespace nimbrel {

class AlertDelivery;

// The alerts told outside the window: which of the alerts the monitor publishes are news
// (AlertNews, Qt-free), what was told (kept in a file across runs, so that a restart tells only
// news), the channels each notice goes to, and the event the watched place's last notice of each
// kind told of. What counts as told is kept whether or not a channel shows it.
class AlertNotifications : public QObject {
    Q_OBJECT

  public:
    // When the user asked for quiet, as the settings say now: read whenever notices go out.
    using QuietFn = std::function<QuietHours()>;
    // The minute of the day the computer's clock shows at an instant.
    using MinuteFn = std::function<int(TimePoint)>;

    // What was told is read from `told_path` and saved there through `saves` whenever it changes.
    AlertNotifications(SaveQueue& saves, std::filesystem::path told_path,
                       QObject* parent = nullptr);
    // Notices pass the quiet hours `quiet` gives first, at the time `clock` and `minute` tell.
    void set_gate(std::function<TimePoint()> clock, QuietFn quiet, MinuteFn minute);
    ~AlertNotifications() override;

    // A channel every notice goes to from now on, in the order they were added; it must outlive
    // this object.
    void add_channel(AlertDelivery* channel);

    // Tells every channel what of `alerts` is news.
    void update(const AlertsNow& alerts);
    // A kind at a place, or (no kind) the place altogether, told no more until unmuted; kept
    // across runs with what was told.
    void mute(const std::string& place, std::optional<AlertKind> kind);
    void unmute(const std::string& place, std::optional<AlertKind> kind);
    const std::vector<AlertGate::Mute>& mutes() const { return gate_.mutes(); }

    // A notice that is no alert, told on every channel whatever the settings say.
    void tell(const std::string& summary, const std::string& body);

    // The event the watched place's last notice of the kind told of; none for the weather.
    const std::optional<QuakeEvent>& told_event(AlertKind kind) const {
        return told_events_[static_cast<std::size_t>(kind)];
    }

  signals:
    // The user chose a notification's "Show".
    void activated(nimbrel::AlertKind kind);
    void mutes_changed();

  private:
    void remember_told();
    void deliver(const Notice& n);

    SaveQueue& saves_;
    std::filesystem::path told_path_;
    JsonObject told_saved_;
    AlertNews news_;
    AlertGate gate_;
    std::function<TimePoint()> clock_;
    QuietFn quiet_;
    MinuteFn minute_;
    std::vector<AlertDelivery*> channels_;
    std::array<std::optional<QuakeEvent>, ALERT_KIND_COUNT> told_events_;
};

}  // namespace nimbrel
