// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/places/place_alerts.h"
#include "foundation/quakes/event_identity.h"

#include <algorithm>
#include <functional>

#include "foundation/text/number_text.h"

namespace nimbrel {

// Weighs quakes, expected shaking and official warnings for one place, words the result, and
// remembers what was already told so that the same thing is not news twice. weigh_place fills a
// PlaceAlert, place_alert_text joins it into one line, and PlaceNews::update compares it with what
// is stored under the place's label. Alerts refer to quakes by index, so an alert must be used
// with the same quake list it was weighed from. What was told survives through to_json and
// from_json.
const std::shared_ptr<const std::vector<OfficialWarning>>& no_warnings() {
    static const auto none = std::make_shared<const std::vector<OfficialWarning>>();
    return none;
}

// A null or empty list gives the shared empty one, so the result is never null. The input pointer
// itself comes back when nothing falls below the level; only a list that loses something is
// copied.
std::shared_ptr<const std::vector<OfficialWarning>> warnings_from_level(
    const std::shared_ptr<const std::vector<OfficialWarning>>& in_force, Severity level) {
    if (!in_force || in_force->empty()) return no_warnings();
    // Strictly below, so a warning exactly at the level stays.
    const auto below = [level](const OfficialWarning& w) { return w.severity < level; };
    if (std::ranges::none_of(*in_force, below)) return in_force;
    std::vector<OfficialWarning> reaching;
    std::ranges::remove_copy_if(*in_force, std::back_inserter(reaching), below);
    return std::make_shared<const std::vector<OfficialWarning>>(std::move(reaching));
}

PlaceAlert weigh_place(const std::vector<QuakeEvent>& quakes, const QuakeSurvey& survey,
                       GeoPoint place, const PlaceRules& rules,
                       const std::vector<OfficialWarning>& in_force) {
    PlaceAlert alert;
    alert.nearby = strongest_nearby(quakes, place, rules.nearby);
    // A level under the lowest one leaves both shaking fields as they were built, which keeps
    // shaking out of the alert.
    if (rules.shaking_level >= SHAKING_ALERT_LOWEST) {
        alert.shaking_reached = reaching(survey.felt_here, rules.shaking_level);
        alert.shaking = strongest_of(alert.shaking_reached);
    }
    // The caller's list is only borrowed here, so it is copied into shared ownership before
    // filtering; an empty list skips that copy.
    if (!in_force.empty())
        alert.warnings = warnings_from_level(
            std::make_shared<const std::vector<OfficialWarning>>(in_force), rules.warnings_from);
    return alert;
}

std::string place_alert_text(const PlaceAlert& alert, const std::vector<QuakeEvent>& quakes,
                             DistanceUnit unit) {
    // Built by appending: GCC 12 at -O3 takes a literal joined to a temporary string for an
    // overlapping copy and warns.
    std::vector<std::string> parts;
    if (alert.shaking) {
        std::string shaking = "Shaking ";
        shaking.append(intensity_text(alert.shaking->intensity)).append(" expected");
        parts.push_back(std::move(shaking));
    }
    if (alert.nearby) {
        // The magnitude is read unchecked: a quake picked as nearby must have one.
        const QuakeEvent& e = quakes[alert.nearby->index];
        std::string nearby = "M";
        nearby.append(fixed(*e.mag, 1))
            .append(" ")
            .append(distance_text(alert.nearby->distance_km, unit))
            .append(" away");
        parts.push_back(std::move(nearby));
    }
    if (!alert.warnings->empty()) parts.push_back(warnings_line(*alert.warnings));
    for (const std::string* ahead : {&alert.wind_ahead, &alert.air_ahead})
        if (!ahead->empty()) parts.push_back(*ahead);
    std::string text;
    // The separator goes in only once there is text, so "A" and "B" give "A · B" and a single part
    // stands bare.
    for (const std::string& part : parts) text += (text.empty() ? "" : " · ") + part;
    return text;
}

// Null means the warnings are not known yet and shows "--", while an empty list shows "none".
// Otherwise the count comes first, then the highest severity among them.
std::string place_warnings_text(Coverage coverage, const std::vector<OfficialWarning>* in_force) {
    if (coverage == Coverage::NotCovered) return "not covered";
    if (in_force == nullptr) return "--";
    if (in_force->empty()) return "none";
    const auto gravest = std::ranges::max_element(*in_force, {}, &OfficialWarning::severity);
    return std::to_string(in_force->size()) + ", " + severity_text(gravest->severity);
}

// Takes the strongest of all shaking felt here, whatever level the place's alert rules ask for.
std::string place_shaking_text(const QuakeSurvey* survey) {
    if (survey == nullptr) return "--";
    const std::optional<ShakingAt> strongest = strongest_of(survey->felt_here);
    return strongest ? intensity_text(strongest->intensity) : "none felt";
}

// Finds the record by label or adds a blank one. The reference points into told_, so use it before
// records are added or removed.
PlaceNews::Told& PlaceNews::told_at(const std::string& label) {
    const auto it = std::ranges::find(told_, label, &Told::label);
    if (it != told_.end()) return *it;
    told_.push_back({label, {}, {}, false, false});
    return told_.back();
}

PlaceNews::News PlaceNews::update(const std::string& label, const PlaceAlert& alert,
                                  const std::vector<QuakeEvent>& quakes) {
    Told& told = told_at(label);
    // Far more quakes than a place is ever told of in a run; past it, all may be told again.
    constexpr std::size_t QUAKES_KEPT = 500;
    // Checked before this update's quakes go in: 500 entries stay, 501 are cleared at the next
    // call.
    if (told.quakes.size() > QUAKES_KEPT) told.quakes.clear();
    News news;
    // The insert both tests and records: it succeeds only the first time. The prefixes keep the
    // two kinds apart, so one quake can be news once as nearby and once as shaking.
    if (alert.nearby &&
        told.quakes.insert("nearby " + event_identity(quakes[alert.nearby->index])).second)
        news.nearby = alert.nearby;
    for (const ShakingAt& s : alert.shaking_reached)
        if (told.quakes.insert("shaking " + event_identity(quakes[s.index])).second)
            news.shaking.push_back(s);
    // Strongest first; equal intensities keep the alert's order.
    std::ranges::stable_sort(news.shaking, std::greater{}, &ShakingAt::intensity);
    // While warnings are unknown the old ids stay, so a gap in the data does not make them news
    // again. Once known, the current ids replace the old, so a warning that ended and returns is
    // told again.
    if (alert.warnings_known) {
        std::set<std::string> warnings_now;
        for (const OfficialWarning& w : *alert.warnings) {
            // Points into the alert's list, which must outlive the returned news.
            if (!told.warnings.contains(w.id)) news.warnings.push_back(&w);
            warnings_now.insert(w.id);
        }
        told.warnings = std::move(warnings_now);
    }
    if (alert.forecast_known) {
        // Compared with the old flag before the next line overwrites it. Over updates with no
        // wind, wind, wind, none, wind, only the second and fifth are news.
        news.wind_ahead = !alert.wind_ahead.empty() && !told.wind_spell;
        told.wind_spell = !alert.wind_ahead.empty();
    }
    if (alert.air_known) {
        news.air_ahead = !alert.air_ahead.empty() && !told.air_spell;
        told.air_spell = !alert.air_ahead.empty();
    }
    return news;
}

// A place whose label is missing here loses its record, so it starts afresh if added again.
void PlaceNews::keep_only(const std::vector<std::string>& labels) {
    std::erase_if(told_, [&labels](const Told& t) {
        return std::ranges::find(labels, t.label) == labels.end();
    });
}

JsonArray PlaceNews::to_json() const {
    JsonArray list;
    for (const Told& t : told_) {
        // A record with nothing told equals the blank one told_at would make, so it is not saved.
        if (t.quakes.empty() && t.warnings.empty() && !t.wind_spell && !t.air_spell) continue;
        JsonObject o;
        o.set("label", t.label);
        JsonArray quakes(t.quakes.begin(), t.quakes.end());
        o.set("quakes", std::move(quakes));
        JsonArray warnings(t.warnings.begin(), t.warnings.end());
        o.set("warnings", std::move(warnings));
        o.set("wind", t.wind_spell);
        o.set("air", t.air_spell);
        list.emplace_back(std::move(o));
    }
    return list;
}

// Tolerates damaged data: missing or mistyped fields become empty sets or false, and entries
// without a text label are skipped. If a label occurs twice, the later entry overwrites the
// earlier.
PlaceNews PlaceNews::from_json(const Json* saved) {
    PlaceNews news;
    if (saved == nullptr || !saved->is_array()) return news;
    const auto strings = [](const Json* list) {
        std::set<std::string> kept;
        if (list == nullptr || !list->is_array()) return kept;
        for (const Json& item : list->as_array())
            if (item.is_string()) kept.insert(item.as_string());
        return kept;
    };
    const auto flag = [](const Json* value) {
        return value != nullptr && value->is_bool() && value->as_bool();
    };
    for (const Json& entry : saved->as_array()) {
        const Json* label = entry.find("label");
        if (label == nullptr || !label->is_string()) continue;
        Told& told = news.told_at(label->as_string());
        told.quakes = strings(entry.find("quakes"));
        told.warnings = strings(entry.find("warnings"));
        told.wind_spell = flag(entry.find("wind"));
        told.air_spell = flag(entry.find("air"));
    }
    return news;
}

}  // namespace nimbrel
