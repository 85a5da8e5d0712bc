// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/alerts/alert_rules.h"
#include "foundation/places/place_alerts.h"
#include "foundation/places/place_report.h"
#include "foundation/text/units.h"

namespace nimbrel {

// The rules as the user set them: the feed's magnitude, the nearby quake, the shaking at a place
// and the least severe official warning told of (the wind ahead and the air come in the reports,
// whose lines are empty when the user asked for neither).
struct AlertRules {
    double mag_threshold = 5.0;
    NearbyRule nearby;
    int shaking_level = SHAKING_ALERT_OFF;
    Severity warnings_from = Severity::Moderate;
    // Whether the forecast's wind ahead and the air's warning are asked for: a spell of one that
    // is not is over.
    bool wind_ahead = true;
    bool air_ahead = true;
    // The unit of the nearby alert's distance in the ALERTS line.
    DistanceUnit unit = DistanceUnit::Kilometres;
};

// How grave an alert is, least first: a critical one asks its notification to stay on screen.
enum class AlertLevel { Advisory, Warning, Critical };

// One alert that holds: its place (an index into AlertsNow::places, the watched one first), its
// kind and level, its line, and what it is about (the event's identity, the warning's, or the
// kind's name for the wind and the air, which are about no one thing).
struct Alert {
    std::size_t place = 0;
    AlertKind kind = AlertKind::Quake;
    AlertLevel level = AlertLevel::Warning;
    std::string text;
    std::string identity;
};

// Every rule weighed at every place at one instant: what the ALERTS line, the preview, the tray,
// the Places card and the notifications all read.
struct AlertsNow {
    // The feed's result the quake rules weighed: this run's only, empty before the first.
    std::shared_ptr<const std::vector<QuakeEvent>> quakes =
        std::make_shared<const std::vector<QuakeEvent>>();
    // The places weighed, the watched one first.
    std::vector<SavedPlace> places;
    // The four rules at the watched place as the ALERTS line and the shaking line give them.
    AlertState watched;
    // Whether the feed's result and the watched place's reading are this run's: until they are,
    // what was told of them before stands.
    FeedsHeard heard{false, false};
    // The label the watched place's reading came with: where the wind was measured.
    std::string reading_label;
    // What holds at each place, in the order of `places`: the watched place's nearby quake and
    // shaking are those of `watched`.
    std::vector<PlaceAlert> at;
    // The ALERTS line's alerts joined (quake, wind, nearby); empty while none holds.
    std::string text;
    // Before this run heard the feed: when the archive's result that stands in for it was
    // fetched, and what the ALERTS line's quake rules said of it then (empty: none held).
    std::optional<TimePoint> last_known_at;
    std::string last_known_text;
    // Whether this weighing took a new input of the ALERTS line (a result, a reading of the
    // watched place, the rules applied): the preview tells of those weighings only.
    bool line_weighed = false;
    // Every alert that holds, one entry each: by place, then in the order of the rules.
    std::vector<Alert> list;
    // The rules it was weighed by.
    AlertRules rules;

    const std::vector<QuakeEvent>& events() const { return *quakes; }
    // The place the rules were weighed for: what `watched` says of nearby quakes and shaking is
    // of this place until they are weighed again.
    GeoPoint weighed_at() const { return places.empty() ? GeoPoint{0, 0} : places.front().point(); }
};

// The inputs of one weighing: the reports of the places (the watched one first), each place's
// survey of the feed's result (null before this run's first), and the result itself.
struct AlertInputs {
    std::shared_ptr<const std::vector<QuakeEvent>> quakes;
    bool quakes_heard = false;
    std::vector<PlaceReport> reports;
    std::vector<const QuakeSurvey*> surveys;
};

// Weighs every rule at every place. What the archive stands in for is weighed by no rule.
AlertsNow weigh_alerts(const AlertInputs& inputs, const AlertRules& rules, bool line_weighed);

// The shaking alert's own line at the watched place as it is now (`watched`), while the alert
// holds there: empty when it does not, or was weighed for another place (the next weighing,
// which the new place's first answer brings, tells).
std::string shaking_line(const AlertsNow& alerts, const SavedPlace& watched, DistanceUnit unit);

// The official warnings at the watched place as it is now that the alerts tell of (at or above
// the level told of); none when weighed for another place.
const std::vector<OfficialWarning>& warnings_told_of(const AlertsNow& alerts,
                                                     const SavedPlace& watched);

// Whether what holds marks the tray's icon: an alert of the ALERTS line or the shaking line, an
// official warning told of at the watched place, or anything at a place beside it.
bool marks_the_tray(const AlertsNow& alerts, const SavedPlace& watched);

}  // namespace nimbrel
