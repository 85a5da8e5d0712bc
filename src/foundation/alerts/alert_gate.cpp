// SPDX-License-Identifier: GPL-3.0-or-later
#include "alert_gate.h"

#include <algorithm>
#include <array>

namespace nimbrel {

namespace {

// The kinds by the names the saved mutes give them.
constexpr std::array<const char*, ALERT_KIND_COUNT> KIND_NAMES = {
    "quake", "wind", "nearby", "wind_ahead", "warning", "air", "shaking"};

// The index of a name is cast straight to the kind, so KIND_NAMES must follow the order of
// AlertKind; otherwise saved mutes would load as other kinds.
std::optional<AlertKind> kind_named(std::string_view name) {
    for (std::size_t i = 0; i < KIND_NAMES.size(); ++i)
        if (name == KIND_NAMES[i]) return static_cast<AlertKind>(i);
    return std::nullopt;
}

// The most of the summary's text that names the notices held; the count says the rest.
constexpr std::size_t SUMMARY_NAMED = 5;

// Null for a missing member and for one that is no string. The pointer looks into `object` and
// lasts no longer than it does.
const std::string* text_of(const Json& object, std::string_view key) {
    const Json* value = object.find(key);
    return value != nullptr && value->is_string() ? &value->as_string() : nullptr;
}

}  // namespace

std::string mute_text(const std::string& place, std::optional<AlertKind> kind) {
    // An absent kind equals the "Everything" entry, so muting a whole place reads "Everything at
    // Berlin". A kind without an entry falls through to the bare place.
    for (const MuteChoice& c : MUTE_CHOICES)
        if (c.kind == kind) return std::string(c.shown).append(" at ").append(place);
    return place;
}

bool QuietHours::hold_at(int minute) const {
    // Equal ends mean no quiet hours, not a whole day. The end minute itself is already outside:
    // from 1320 to 420, minute 419 holds and 420 does not.
    if (!on || start == end) return false;
    // Across midnight (22:00 to 07:00) the night is the two ends of the day.
    return start < end ? minute >= start && minute < end : minute >= start || minute < end;
}

// One measure at its limit is enough, and an absent one never counts, so a notice without any
// grade stays held.
bool BreakThrough::lets_through(const NoticeGrade& grade) const {
    return (grade.severity && *grade.severity >= severity) ||
           (grade.magnitude && *grade.magnitude >= magnitude) ||
           (grade.intensity && *grade.intensity >= intensity);
}

void AlertGate::mute(const std::string& place, std::optional<AlertKind> kind) {
    const Mute m{place, kind};
    if (std::ranges::find(mutes_, m) == mutes_.end()) mutes_.push_back(m);
}

// Removes just this exact pair: unmuting one kind does not lift a mute of the whole place, which
// is an entry of its own.
void AlertGate::unmute(const std::string& place, std::optional<AlertKind> kind) {
    std::erase(mutes_, Mute{place, kind});
}

void AlertGate::snooze(const std::string& identity, TimePoint until, NoticeGrade grade) {
    // The new snooze replaces the old, even with an earlier end, so each identity has at most one.
    // decide relies on this when it looks up and erases a single entry.
    std::erase_if(snoozes_, [&](const Snooze& s) { return s.identity == identity; });
    snoozes_.push_back({identity, until, grade});
}

bool AlertGate::muted(const std::string& place, AlertKind kind) const {
    return std::ranges::any_of(
        mutes_, [&](const Mute& m) { return m.place == place && (!m.kind || *m.kind == kind); });
}

Verdict AlertGate::decide(const Notice& notice, const std::string& place,
                          const std::string& identity, const NoticeGrade& grade, TimePoint now,
                          int minute_of_day) {
    // Mutes come first, so a muted notice neither ends a snooze nor enters the summary.
    if (muted(place, notice.kind)) return Verdict::Drop;
    const auto snoozed =
        std::ranges::find_if(snoozes_, [&](const Snooze& s) { return s.identity == identity; });
    if (snoozed != snoozes_.end()) {
        // A graver turn of the alert tells at once and ends the snooze; so does its end.
        if (now < snoozed->until && !grade.raises(snoozed->grade)) return Verdict::Drop;
        // The notice still has to pass the quiet hours below, so one that ended its snooze at
        // night can be held. With a snooze at magnitude 5.1, a 5.4 gets here before `until`, a 5.1
        // does not.
        snoozes_.erase(snoozed);
    }
    if (quiet.hold_at(minute_of_day) && !through.lets_through(grade)) {
        held_.push_back(notice.summary);
        return Verdict::Hold;
    }
    return Verdict::Tell;
}

std::optional<Notice> AlertGate::summary(int minute_of_day) {
    // Switching the quiet hours off also releases what was held, since hold_at is then false.
    if (held_.empty() || quiet.hold_at(minute_of_day)) return std::nullopt;
    std::string text;
    for (std::size_t i = 0; i < held_.size() && i < SUMMARY_NAMED; ++i)
        text.append(i == 0 ? "" : "; ").append(held_[i]);
    // With seven held, five are named and the text ends in "; and 2 more".
    if (held_.size() > SUMMARY_NAMED)
        text.append("; and ").append(std::to_string(held_.size() - SUMMARY_NAMED)).append(" more");
    Notice n;
    n.kind = AlertKind::Quake;
    n.summary =
        std::to_string(held_.size()) + (held_.size() == 1 ? " alert" : " alerts") + " while quiet";
    n.body = std::move(text);
    n.thread = "quiet hours";
    // Cleared last, since the text and the count are read from it; this is what makes the summary
    // come only once.
    held_.clear();
    return n;
}

// A snooze goes even before its time is up, so the list must name every alert that still holds: an
// empty one ends all snoozes.
void AlertGate::keep_only(const std::vector<std::string>& identities_holding) {
    std::erase_if(snoozes_, [&](const Snooze& s) {
        return std::ranges::find(identities_holding, s.identity) == identities_holding.end();
    });
}

// Only mutes and snoozes are written. The quiet hours, the way through and the held summaries are
// not, so from_json leaves those at their defaults.
JsonObject AlertGate::to_json() const {
    JsonObject saved;
    JsonArray mutes;
    for (const Mute& m : mutes_) {
        JsonObject item;
        item.set("place", Json(m.place));
        // No "kind" member stands for the whole place, and from_json reads it back so.
        if (m.kind)
            item.set("kind", Json(std::string(KIND_NAMES[static_cast<std::size_t>(*m.kind)])));
        mutes.emplace_back(std::move(item));
    }
    if (!mutes.empty()) saved.set("mutes", Json(std::move(mutes)));
    JsonArray snoozes;
    for (const Snooze& s : snoozes_) {
        JsonObject item;
        item.set("identity", Json(s.identity));
        // The bare tick count is saved and from_json takes it as microseconds, so the two must
        // change together if TimePoint's unit does.
        item.set("until", Json(static_cast<std::int64_t>(s.until.time_since_epoch().count())));
        if (s.grade.severity)
            item.set("severity", Json(std::string(severity_text(*s.grade.severity))));
        if (s.grade.magnitude) item.set("magnitude", Json(*s.grade.magnitude));
        if (s.grade.intensity) item.set("intensity", Json(std::int64_t{*s.grade.intensity}));
        snoozes.emplace_back(std::move(item));
    }
    if (!snoozes.empty()) saved.set("snoozes", Json(std::move(snoozes)));
    return saved;
}

AlertGate AlertGate::from_json(const Json* saved) {
    AlertGate gate;
    if (saved == nullptr || !saved->is_object()) return gate;
    if (const Json* mutes = saved->find("mutes"); mutes != nullptr && mutes->is_array())
        for (const Json& item : mutes->as_array()) {
            const std::string* place = text_of(item, "place");
            const std::string* kind = text_of(item, "kind");
            if (place == nullptr) continue;
            const std::optional<AlertKind> named = kind ? kind_named(*kind) : std::nullopt;
            // Without this check an unknown kind would pass as an absent one and mute the whole
            // place.
            if (kind != nullptr && !named) continue;  // a kind of another version: not muted
            gate.mute(*place, named);
        }
    if (const Json* snoozes = saved->find("snoozes"); snoozes != nullptr && snoozes->is_array())
        for (const Json& item : snoozes->as_array()) {
            const std::string* identity = text_of(item, "identity");
            const Json* until = item.find("until");
            if (identity == nullptr || until == nullptr || !until->is_int()) continue;
            NoticeGrade grade;
            if (const std::string* s = text_of(item, "severity"))
                grade.severity = severity_from_text(*s);
            // Both number forms are accepted, so a whole magnitude such as 6 is not lost.
            if (const Json* m = item.find("magnitude"); m != nullptr && m->is_double())
                grade.magnitude = m->as_double();
            else if (m != nullptr && m->is_int())
                grade.magnitude = static_cast<double>(m->as_int());
            // Clamped while still 64 bits wide, so the cast to int cannot overflow: 15 becomes 12,
            // and -3 becomes 0.
            if (const Json* i = item.find("intensity"); i != nullptr && i->is_int())
                grade.intensity = static_cast<int>(std::clamp<std::int64_t>(i->as_int(), 0, 12));
            gate.snooze(*identity, TimePoint(std::chrono::microseconds(until->as_int())), grade);
        }
    return gate;
}

}  // namespace nimbrel
