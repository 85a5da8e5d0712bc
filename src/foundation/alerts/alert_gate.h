// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/alerts/alert_news.h"
#include "foundation/json/json.h"
#include "foundation/warnings/official_warning.h"

namespace nimbrel {

// The user's night, in the computer's own wall-clock time: from `start` to `end` minutes after
// midnight, across midnight when the end comes first. The hours are those the clock shows, so a
// night across a change of daylight saving time is an hour shorter or longer.
struct QuietHours {
    bool on = false;
    int start = 22 * 60;
    int end = 7 * 60;

    bool hold_at(int minute_of_day) const;
};

// What is told even in the quiet hours: at or above any of these.
struct BreakThrough {
    Severity severity = Severity::Extreme;
    int intensity = 6;  // VI: strong
    double magnitude = 7.0;

    bool lets_through(const NoticeGrade& grade) const;
};

// What a mute can name, as the Settings tab offers it: everything, or one kind.
struct MuteChoice {
    std::optional<AlertKind> kind;
    const char* shown;
};
inline constexpr MuteChoice MUTE_CHOICES[] = {
    {std::nullopt, "Everything"},
    {AlertKind::Quake, "Quake alerts"},
    {AlertKind::Nearby, "Nearby quakes"},
    {AlertKind::Shaking, "Shaking"},
    {AlertKind::Wind, "Wind"},
    {AlertKind::WindAhead, "Wind ahead"},
    {AlertKind::Warning, "Official warnings"},
    {AlertKind::Air, "Air and sun"},
};
// "Official warnings at Berlin".
std::string mute_text(const std::string& place, std::optional<AlertKind> kind);

// Whether a notice is told now, held back for the summary at the end of the quiet hours, or not
// told at all (its kind or place muted, or snoozed).
enum class Verdict { Tell, Hold, Drop };

// What stands between a notice and its channels: quiet hours with a way through, mutes and
// snoozes. Qt-free, and with the time handed in: the instant, and the minute of the day the
// computer's clock shows then. What is muted and snoozed outlives a restart through its JSON.
class AlertGate {
  public:
    QuietHours quiet;
    BreakThrough through;

    // A kind at a place, or (no kind) the place altogether.
    void mute(const std::string& place, std::optional<AlertKind> kind);
    void unmute(const std::string& place, std::optional<AlertKind> kind);
    // An alert, by its identity, until `until`; a graver notice of it ends the snooze.
    void snooze(const std::string& identity, TimePoint until, NoticeGrade grade);

    // The verdict on one notice about the alert `identity` at the place named `place`.
    Verdict decide(const Notice& notice, const std::string& place, const std::string& identity,
                   const NoticeGrade& grade, TimePoint now, int minute_of_day);
    // Once the quiet hours are over, what was held back as one notice ("3 alerts while quiet:
    // ..."), and only once; none while they hold or when nothing was held.
    std::optional<Notice> summary(int minute_of_day);
    // The snoozes of alerts that no longer hold are forgotten.
    void keep_only(const std::vector<std::string>& identities_holding);

    JsonObject to_json() const;
    // What `saved` says; anything damaged there is left out.
    static AlertGate from_json(const Json* saved);

    struct Mute {
        std::string place;
        std::optional<AlertKind> kind;
        bool operator==(const Mute&) const = default;
    };
    const std::vector<Mute>& mutes() const { return mutes_; }

  private:
    struct Snooze {
        std::string identity;
        TimePoint until;
        NoticeGrade grade;
    };
    bool muted(const std::string& place, AlertKind kind) const;

    std::vector<Mute> mutes_;
    std::vector<Snooze> snoozes_;
    std::vector<std::string> held_;  // the summaries of the notices held back
};

}  // namespace nimbrel
