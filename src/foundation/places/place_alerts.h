// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/alerts/alert_rules.h"
#include "foundation/geo/geo.h"
#include "foundation/json/json.h"
#include "foundation/quakes/shaking.h"
#include "foundation/records.h"
#include "foundation/text/units.h"
#include "foundation/warnings/official_warning.h"

namespace nimbrel {

// The rules that are weighed at every place, as the user set them for the watched one.
struct PlaceRules {
    NearbyRule nearby;
    int shaking_level = SHAKING_ALERT_OFF;
    Severity warnings_from = Severity::Severe;
};

// An empty list of warnings, shared.
const std::shared_ptr<const std::vector<OfficialWarning>>& no_warnings();

// What holds at one place: the strongest quake within the nearby rule's reach, the strongest
// shaking expected there that reaches the level asked for, and the official warnings in force
// there at or above the level told of (most severe first; never null). The list is the place's
// own list in force, shared, where every warning in it reaches the level: every weighing of
// every answer makes one, and a warning's text and area are long.
struct PlaceAlert {
    std::optional<NearbyQuake> nearby;
    std::optional<ShakingAt> shaking;
    // Every event whose shaking there reaches the level, each told once.
    std::vector<ShakingAt> shaking_reached{};
    std::shared_ptr<const std::vector<OfficialWarning>> warnings = no_warnings();
    // The forecast's strong wind ahead and the air's warning there, as their lines say them;
    // empty for none.
    std::string wind_ahead{};
    std::string air_ahead{};
    // Whether the warnings, the forecast and the air there have been heard at all: what was told
    // of one not heard yet (the first minutes of a run) stands until it is.
    bool warnings_known = true;
    bool forecast_known = true;
    bool air_known = true;

    bool holds() const {
        return nearby || shaking || !warnings->empty() || !wind_ahead.empty() || !air_ahead.empty();
    }
};

// `survey` is the result's survey for `place`; `in_force` the warnings there as warnings_in_force
// gives them (none: null).
PlaceAlert weigh_place(const std::vector<QuakeEvent>& quakes, const QuakeSurvey& survey,
                       GeoPoint place, const PlaceRules& rules,
                       const std::vector<OfficialWarning>& in_force);
// The warnings of `in_force` at or above `level`, in their order: the list itself when every one
// of them is.
std::shared_ptr<const std::vector<OfficialWarning>> warnings_from_level(
    const std::shared_ptr<const std::vector<OfficialWarning>>& in_force, Severity level);

// What holds, as one line: "Shaking V (moderate) expected · M4.8 45 km away · Flood Warning",
// then the wind and the air ahead; empty when nothing holds.
std::string place_alert_text(const PlaceAlert& alert, const std::vector<QuakeEvent>& quakes,
                             DistanceUnit unit);

// What the Places card says of the warnings at a place: "--" before the first answer, "not
// covered" where no service covers it, "none", or how many and the gravest ("2, Severe").
// `in_force` is null before the first answer.
std::string place_warnings_text(Coverage coverage, const std::vector<OfficialWarning>* in_force);
// And of the shaking expected there from the feed: "--" before the first result, "none felt", or
// the strongest ("IV (light)").
std::string place_shaking_text(const QuakeSurvey* survey);

// Which alerts at the places beside the watched one have been told, so that each is told once:
// the quakes (nearby or shaking) and warnings, by place label and identity. A place that leaves
// the list, or a warning no longer in force there, is forgotten; a quake told is remembered
// while the place is listed (up to a bound), as the feed may bring it back. What was told is
// kept across runs in the file of what was told.
class PlaceNews {
  public:
    struct News {
        std::optional<NearbyQuake> nearby;
        // The events that shake the place to the level and were not told, the strongest first.
        std::vector<ShakingAt> shaking;
        std::vector<const OfficialWarning*> warnings;
        // A spell of wind or air ahead that began: told once a spell.
        bool wind_ahead = false;
        bool air_ahead = false;
        bool empty() const {
            return !nearby && shaking.empty() && warnings.empty() && !wind_ahead && !air_ahead;
        }
    };
    // What holds at the place and was not told yet; it counts as told from now on.
    News update(const std::string& label, const PlaceAlert& alert,
                const std::vector<QuakeEvent>& quakes);
    // Keeps only what was told of these places.
    void keep_only(const std::vector<std::string>& labels);

    // What was told, for the file of what was told, so that a restart tells only news: a list of
    // objects with `label`, `quakes`, `warnings`, `wind` and `air`; a place told nothing is left
    // out. An entry that is not such an object is skipped on reading.
    JsonArray to_json() const;
    static PlaceNews from_json(const Json* saved);

  private:
    struct Told {
        std::string label;
        std::set<std::string> quakes;  // "nearby " or "shaking " and the event's identity
        std::set<std::string> warnings;
        bool wind_spell = false;
        bool air_spell = false;
    };
    Told& told_at(const std::string& label);
    std::vector<Told> told_;
};

}  // namespace nimbrel
