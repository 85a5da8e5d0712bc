// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "foundation/alerts/alert_rules.h"
#include "foundation/alerts/alerts_now.h"
#include "foundation/json/json.h"
#include "foundation/places/place_alerts.h"
#include "foundation/warnings/warning_notices.h"

namespace nimbrel {

// How grave a notice is, in the measure its kind speaks: an official warning's severity, a
// quake's magnitude, the shaking's level at the place (II to X). A kind without one has none.
struct NoticeGrade {
    std::optional<Severity> severity;
    std::optional<double> magnitude;
    std::optional<int> intensity;

    // Whether this one is graver than `before` in a measure both have.
    bool raises(const NoticeGrade& before) const;
    bool operator==(const NoticeGrade&) const = default;
};

// One alert to tell outside the window, in its own words. A channel of delivery shows it as it
// can; what it says and whether it is news are decided here, once, for every channel.
struct Notice {
    AlertKind kind = AlertKind::Quake;
    std::string summary;
    std::string body;
    bool critical = false;
    // A notice takes the place of the newest one told on the same thread: one per kind at the
    // watched place, one per event at a place beside it. Empty: it stands alone.
    std::string thread;
    // The place it tells of: an index into AlertsNow::places, 0 the watched one.
    std::size_t place = 0;
    // The event it tells of, for the window to show when the user asks; none for the weather.
    std::optional<QuakeEvent> event{};
    // How grave it is, and what it is about (the event's identity, the first message of a
    // warning's chain, the kind for the weather): what quiet hours and snoozes weigh.
    NoticeGrade grade{};
    std::string identity{};
};

// Which alerts are news, so that each is told once: the alert tracker's rules at the watched
// place, a spell of wind or air ahead once there, each official warning once (WarningNotices),
// and the same at every place beside it (PlaceNews). What was told outlives a restart as JSON,
// so that a restart tells only what is new.
//
// A quake that meets more than one rule at a place (near by and shaking there) is told once,
// naming every reason; a rule it meets later, in the same run, tells again in the place of that
// notice, naming every reason so far.
class AlertNews {
  public:
    // What the alerts now hold and was not told yet, as notices; from here on it counts as told.
    // Places no longer weighed are forgotten.
    std::vector<Notice> update(const AlertsNow& now);

    // What was told, in the form of the file of what was told (the tracker's members, then
    // "warnings" and "places" while they hold anything).
    JsonObject to_json() const;
    // News that have told what `saved` says; anything damaged there counts as never told.
    static AlertNews from_json(const JsonObject& saved);

  private:
    // What was told in this run of a quake at a place: its reasons, and the thread its notice
    // went out on. The newest last, a bounded number.
    struct ToldQuake {
        std::string place;
        std::string identity;
        std::optional<NearbyQuake> nearby;
        std::optional<ShakingAt> shaking;
        std::string thread;
    };
    static constexpr std::size_t TOLD_QUAKES_KEPT = 64;

    void watched_news(const AlertsNow& now, std::vector<Notice>& out);
    void ahead_news(const AlertsNow& now, std::vector<Notice>& out);
    void warning_news(const AlertsNow& now, std::vector<Notice>& out);
    void places_news(const AlertsNow& now, std::vector<Notice>& out);
    // The notice of a quake that met the nearby rule, the shaking rule or both at place `i`, with
    // what was told of it before in this run; `thread` unless its earlier notice is still shown.
    Notice quake_notice(const AlertsNow& now, std::size_t i, std::size_t event,
                        std::optional<NearbyQuake> nearby, std::optional<ShakingAt> shaking,
                        const std::string& thread);

    AlertTracker tracker_;
    // The place whose wind spell and air spell were last told, while that spell lasts.
    std::optional<GeoPoint> wind_spell_at_;
    std::optional<GeoPoint> air_spell_at_;
    WarningNotices warnings_told_;
    PlaceNews places_told_;
    std::deque<ToldQuake> quakes_told_;
};

}  // namespace nimbrel
