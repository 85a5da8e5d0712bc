// SPDX-License-Identifier: GPL-3.0-or-later
#include "shaking.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/text/number_text.h"
#include "quake_text.h"

namespace nimbrel {

namespace {

// Allen, T. I., Wald, D. J. and Worden, C. B. (2012), "Intensity attenuation for active crustal
// regions", Journal of Seismology 16, 409-433: the model in hypocentral distance R (km),
//   I = c0 + c1 M + c2 ln(sqrt(R^2 + Rm^2))                  for R <= 50 km,
//   I = c0 + c1 M + c2 ln(sqrt(R^2 + Rm^2)) + c4 ln(R / 50)  for R > 50 km,
//   Rm = m1 + m2 exp(M - 5),
// with its coefficients for the hypocentral form, and no site term (an average site).
constexpr double C0 = 2.085;
constexpr double C1 = 1.428;
constexpr double C2 = -1.402;
constexpr double C4 = 0.078;
constexpr double M1 = -0.209;
constexpr double M2 = 2.042;
constexpr double NEAR_KM = 50.0;

constexpr double LOWEST = 1.0;
constexpr double HIGHEST = 12.0;

// The equation as written, before it is kept within the scale.
double raw_intensity(double magnitude, double r) {
    const double rm = M1 + M2 * std::exp(magnitude - 5.0);
    double intensity = C0 + C1 * magnitude + C2 * std::log(std::sqrt(r * r + rm * rm));
    if (r > NEAR_KM) intensity += C4 * std::log(r / NEAR_KM);
    return intensity;
}

}  // namespace

double expected_intensity(double magnitude, double hypocentral_km) {
    return std::clamp(raw_intensity(magnitude, std::max(0.0, hypocentral_km)), LOWEST, HIGHEST);
}

double depth_taken_km(const QuakeEvent& event) {
    return std::max(0.0, event.depth_km.value_or(DEPTH_UNKNOWN_KM));
}

double hypocentral_km(GeoPoint place, const QuakeEvent& event) {
    return std::hypot(great_circle_km(place, {event.lat, event.lon}), depth_taken_km(event));
}

std::optional<double> intensity_at(const QuakeEvent& event, GeoPoint place) {
    if (!event.mag || !std::isfinite(*event.mag)) return std::nullopt;
    return expected_intensity(*event.mag, hypocentral_km(place, event));
}

int intensity_level(double intensity) {
    return static_cast<int>(std::clamp(std::floor(intensity + 0.5), LOWEST, HIGHEST));
}

const char* roman_numeral(int level) {
    static constexpr std::array<const char*, 12> NUMERALS = {
        "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    return NUMERALS[static_cast<std::size_t>(std::clamp(level, 1, 12) - 1)];
}

const char* shaking_word(int level) {
    static constexpr std::array<const char*, 12> WORDS = {
        "not felt",    "weak",   "weak",    "light",   "moderate", "strong",
        "very strong", "severe", "violent", "extreme", "extreme",  "extreme"};
    return WORDS[static_cast<std::size_t>(std::clamp(level, 1, 12) - 1)];
}

std::string intensity_text(double intensity) {
    const int level = intensity_level(intensity);
    return std::string(roman_numeral(level)) + " (" + shaking_word(level) + ")";
}

std::string shaking_here_text(const QuakeEvent& event, GeoPoint place, const std::string& label) {
    const std::optional<double> intensity = intensity_at(event, place);
    return intensity ? "expected at " + label + ": " + intensity_text(*intensity) : std::string();
}

namespace {

// How far along the surface an event of each tenth of magnitude (0.0 to 10.0) can still give
// `level` at the shallowest: beyond it no event of that magnitude or less does.
std::array<double, 101> reach_table(double level) {
    std::array<double, 101> km{};
    for (std::size_t tenth = 0; tenth < km.size(); ++tenth)
        km[tenth] = hypocentral_km_for(static_cast<double>(tenth) / 10, level).value_or(0.0);
    return km;
}

// Felt (II, from 1.5), and more than the least the scale holds (I).
const std::array<double, 101>& felt_reach_km() {
    static const std::array<double, 101> reach = reach_table(1.5);
    return reach;
}
const std::array<double, 101>& above_least_reach_km() {
    static const std::array<double, 101> reach = reach_table(LOWEST);
    return reach;
}

// Whether an event may reach a level at the place at all, from its magnitude and how far apart
// the two latitudes are: a test of plain arithmetic that spares most of a feed the equation.
class ReachTest {
  public:
    ReachTest(GeoPoint place, const std::array<double, 101>& reach)
        : reach_(reach), lat_(place.lat) {}

    bool may_reach(const QuakeEvent& e) const {
        if (!e.mag || !std::isfinite(*e.mag) || *e.mag < 0) return false;
        if (*e.mag >= 10) return true;
        // The next tenth up: a reach a little long only lets an event through to the equation.
        const auto tenth = static_cast<std::size_t>(*e.mag * 10) + 1;
        // No two points are closer than their latitudes are apart along a meridian.
        return std::abs(e.lat - lat_) * KM_PER_DEGREE <= reach_[tenth];
    }

  private:
    static constexpr double KM_PER_DEGREE = EARTH_RADIUS_KM * 3.14159265358979323846 / 180;
    const std::array<double, 101>& reach_;
    double lat_;
};

// The shaking of one event that passed the test, added to `felt` when it is felt.
void weigh_felt(const QuakeEvent& e, std::size_t index, GeoPoint place,
                std::vector<ShakingAt>& felt) {
    // The surface distance is kept, so the hypocentral one is made from it here.
    const double km = great_circle_km(place, {e.lat, e.lon});
    const double intensity = expected_intensity(*e.mag, std::hypot(km, depth_taken_km(e)));
    if (intensity_level(intensity) >= 2) felt.push_back({index, intensity, km});
}

}  // namespace

std::vector<ShakingAt> felt_at(const std::vector<QuakeEvent>& events, GeoPoint place) {
    const ReachTest test(place, felt_reach_km());
    std::vector<ShakingAt> felt;
    for (std::size_t i = 0; i < events.size(); ++i)
        if (test.may_reach(events[i])) weigh_felt(events[i], i, place, felt);
    return felt;
}

QuakeSurvey survey_quakes(const std::vector<QuakeEvent>& events, GeoPoint place) {
    const ReachTest test(place, felt_reach_km());
    QuakeSurvey survey;
    double strongest_mag = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const QuakeEvent& e = events[i];
        if (!e.mag) continue;
        // The first of the largest, as strongest_event.
        if (!survey.strongest || *e.mag > strongest_mag) {
            survey.strongest = i;
            strongest_mag = *e.mag;
        }
        if (test.may_reach(e)) weigh_felt(e, i, place, survey.felt_here);
    }
    return survey;
}

IntensityAt::IntensityAt(GeoPoint place) : place_(place) {}

std::optional<double> IntensityAt::operator()(const QuakeEvent& e) const {
    const ReachTest test(place_, above_least_reach_km());
    if (!e.mag || !std::isfinite(*e.mag)) return std::nullopt;
    // Too far to give more than the least: the equation would say as much. (The test knows no
    // magnitude below 0, for which the equation is left to say.)
    if (*e.mag >= 0 && !test.may_reach(e)) return LOWEST;
    return intensity_at(e, place_);
}

std::optional<ShakingAt> strongest_of(const std::vector<ShakingAt>& felt) {
    std::optional<ShakingAt> strongest;
    for (const ShakingAt& s : felt)
        if (!strongest || s.intensity > strongest->intensity) strongest = s;
    return strongest;
}

std::vector<ShakingAt> reaching(const std::vector<ShakingAt>& felt, int level) {
    std::vector<ShakingAt> reached;
    for (const ShakingAt& s : felt)
        if (intensity_level(s.intensity) >= level) reached.push_back(s);
    return reached;
}

std::string agency_shaking_text(const QuakeEvent& e) {
    std::string text;
    if (e.mmi) text = std::string("ShakeMap ") + roman_numeral(intensity_level(*e.mmi));
    std::string reports;
    if (e.felt && *e.felt > 0)
        reports = grouped_whole(*e.felt) + (*e.felt == 1 ? " felt report" : " felt reports");
    // A highest intensity without a count still tells what the reports said.
    if (e.cdi && (!e.felt || *e.felt > 0))
        reports += std::string(reports.empty() ? "felt reports up to " : ", up to ") +
                   roman_numeral(intensity_level(*e.cdi));
    if (!reports.empty()) text += (text.empty() ? "" : " \u00b7 ") + reports;
    return text;
}

std::string shaking_details_text(const QuakeEvent& event, GeoPoint place,
                                 const std::string& label) {
    std::string text = shaking_here_text(event, place, label);
    if (const std::string agency = agency_shaking_text(event); !agency.empty())
        text += (text.empty() ? "" : " | ") + agency;
    return text;
}

std::string strongest_shaking_line(const std::vector<QuakeEvent>& events, GeoPoint place,
                                   const std::string& label, DistanceUnit unit) {
    return strongest_shaking_line(events, felt_at(events, place), label, unit);
}

std::string strongest_shaking_line(const std::vector<QuakeEvent>& events,
                                   const std::vector<ShakingAt>& felt, const std::string& label,
                                   DistanceUnit unit) {
    const std::optional<ShakingAt> s = strongest_of(felt);
    if (!s) return "Nothing in the feed is felt at " + label;
    const QuakeEvent& e = events[s->index];
    return "Strongest shaking at " + label + ": " + intensity_text(s->intensity) + ", M" +
           one_decimal_or_dashes(e.mag) + " " + e.place + ", " + distance_text(s->km, unit) +
           " away";
}

std::optional<double> hypocentral_km_for(double magnitude, double level) {
    // The intensity falls with distance, so the distance is found by halving an interval that
    // holds it (no closed form: the near and far branches meet at 50 km).
    if (raw_intensity(magnitude, 0.0) < level) return std::nullopt;
    double near = 0.0;
    double far = 1.0;
    while (raw_intensity(magnitude, far) >= level) {
        far *= 2;
        if (far > 40'000) return far;  // reached around the whole globe
    }
    for (int step = 0; step < 60; ++step) {
        const double middle = (near + far) / 2;
        (raw_intensity(magnitude, middle) >= level ? near : far) = middle;
    }
    return (near + far) / 2;
}

std::vector<ShakingRing> shaking_rings(const QuakeEvent& e) {
    std::vector<ShakingRing> rings;
    if (!e.mag) return rings;
    const double depth = depth_taken_km(e);
    const int top = intensity_level(expected_intensity(*e.mag, depth));
    for (int level = top; level >= LOWEST_SHAKING_RING; --level)
        if (const std::optional<double> km = surface_km_for(*e.mag, depth, level); km && *km > 0)
            rings.push_back({level, *km});
    return rings;
}

std::string shaking_rings_legend(const std::vector<ShakingRing>& rings) {
    if (rings.empty()) return {};
    std::string text = "Rings: shaking expected, ";
    text += roman_numeral(rings.front().level);
    if (rings.size() > 1) text.append(" to ").append(roman_numeral(rings.back().level));
    return text;
}

std::optional<double> surface_km_for(double magnitude, double depth_km, double level) {
    const std::optional<double> r = hypocentral_km_for(magnitude, level);
    const double depth = std::max(0.0, depth_km);
    if (!r || *r < depth) return std::nullopt;
    return std::sqrt(*r * *r - depth * depth);
}

}  // namespace nimbrel
