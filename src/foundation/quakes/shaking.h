// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/geo/geo.h"
#include "foundation/records.h"
#include "foundation/text/units.h"

namespace nimbrel {

// The depth taken for an event the feed gives none: the agency's own fixed depth for a shallow
// event whose depth its network could not resolve.
inline constexpr double DEPTH_UNKNOWN_KM = 10.0;

// The intensity (modified Mercalli) expected at a hypocentral distance from an event of the
// magnitude, for an average site, kept within I and XII.
double expected_intensity(double magnitude, double hypocentral_km);

// The depth the equation takes for an event: the feed's (DEPTH_UNKNOWN_KM when it gives none),
// and 0 for one above the surface (the feed allows small negative depths).
double depth_taken_km(const QuakeEvent& event);

// The straight-line distance from a place on the surface to the event's hypocentre: the
// great-circle distance and the depth (DEPTH_UNKNOWN_KM when the feed gives none).
double hypocentral_km(GeoPoint place, const QuakeEvent& event);

// The intensity expected at the place; none for an event without a magnitude.
std::optional<double> intensity_at(const QuakeEvent& event, GeoPoint place);

// intensity_at for one place and many events, quicker: an event too far from the place to give
// more than I is given I without the equation.
class IntensityAt {
  public:
    explicit IntensityAt(GeoPoint place);
    std::optional<double> operator()(const QuakeEvent& event) const;

  private:
    GeoPoint place_;
};

// The whole level an intensity reads as: rounded half up, within 1 and 12.
int intensity_level(double intensity);
// "I" ... "XII".
const char* roman_numeral(int level);
// The word of the agency's ShakeMap scale: "not felt", "weak", "light", "moderate", "strong",
// "very strong", "severe", "violent", "extreme".
const char* shaking_word(int level);
// "IV (light)".
std::string intensity_text(double intensity);

// "expected at {label}: IV (light)", for the details lines; empty without a magnitude.
std::string shaking_here_text(const QuakeEvent& event, GeoPoint place, const std::string& label);

// The shaking an event of a list is expected to bring to a place: the event's index, the
// intensity, and the distance along the surface.
struct ShakingAt {
    std::size_t index;
    double intensity;
    double km;
};

// Every event of the list felt at the place (II or more), in the order of the list: what the
// alert, the Overview and the tray all weigh, found in one pass.
std::vector<ShakingAt> felt_at(const std::vector<QuakeEvent>& events, GeoPoint place);
// Of the events felt at a place, the strongest (the first of equals, the newest in a feed).
std::optional<ShakingAt> strongest_of(const std::vector<ShakingAt>& felt);
// Of the events felt at a place, those that reach `level` as shown, rounded to a whole level.
std::vector<ShakingAt> reaching(const std::vector<ShakingAt>& felt, int level);

// What the alerts, the Overview and the tray read of a whole result, found in one pass over it:
// a month's feed holds some ten thousand events, and every pass over them costs the UI thread
// as much as the reading does.
struct QuakeSurvey {
    std::optional<std::size_t> strongest;  // as strongest_event
    std::vector<ShakingAt> felt_here;      // as felt_at
};
QuakeSurvey survey_quakes(const std::vector<QuakeEvent>& events, GeoPoint place);
// A survey and the place it was made for.
struct PlaceSurvey {
    GeoPoint place;
    QuakeSurvey survey;
};

// The Overview's line: "Strongest shaking at {label}: IV (light), M5.1 {place}, 80 km away", or
// "Nothing in the feed is felt at {label}" when no event reaches II; from the events felt there.
std::string strongest_shaking_line(const std::vector<QuakeEvent>& events,
                                   const std::vector<ShakingAt>& felt, const std::string& label,
                                   DistanceUnit unit = DistanceUnit::Kilometres);
std::string strongest_shaking_line(const std::vector<QuakeEvent>& events, GeoPoint place,
                                   const std::string& label,
                                   DistanceUnit unit = DistanceUnit::Kilometres);

// The agency's own figures of the event's shaking, where the feed has them: "ShakeMap VII ·
// 1,234 felt reports, up to VI"; empty when it has none.
std::string agency_shaking_text(const QuakeEvent& event);

// The details lines' shaking: the shaking expected at the place, then the agency's own figures,
// joined by " | "; empty when there is neither.
std::string shaking_details_text(const QuakeEvent& event, GeoPoint place, const std::string& label);

// The hypocentral distance at which the intensity expected from the magnitude falls to `level`;
// none when it is below that level even at the hypocentre.
std::optional<double> hypocentral_km_for(double magnitude, double level);
// The same as a distance along the surface from the epicentre, for an event at `depth_km`;
// none when the level is not reached at the surface at all.
std::optional<double> surface_km_for(double magnitude, double depth_km, double level);

// An event's rings of expected shaking, as the map draws them for the event selected: each whole
// level from the strongest felt above the hypocentre down to III (weak), at the distance along
// the surface where the intensity falls to it; none for an event without a magnitude.
inline constexpr int LOWEST_SHAKING_RING = 3;
struct ShakingRing {
    int level;
    double km;
};
std::vector<ShakingRing> shaking_rings(const QuakeEvent& e);
// The legend's entry for them: "Rings: shaking expected, VI to III"; empty for none.
std::string shaking_rings_legend(const std::vector<ShakingRing>& rings);

}  // namespace nimbrel
