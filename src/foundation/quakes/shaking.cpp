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

double hypocentral_km(GeoPoint place, const QuakeEvent& event) {
    const double surface = great_circle_km(place, {event.lat, event.lon});
    // A depth above the surface (the feed allows small negative ones) counts as none.
    const double depth = std::max(0.0, event.depth_km.value_or(DEPTH_UNKNOWN_KM));
    return std::hypot(surface, depth);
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

// How far along the surface an event of each tenth of magnitude (0.0 to 10.0) can still be felt
// (II, from 1.5) at the shallowest: beyond it no event of that magnitude or less is.
const std::array<double, 101>& felt_reach_km() {
    static const std::array<double, 101> reach = [] {
        std::array<double, 101> km{};
        for (std::size_t tenth = 0; tenth < km.size(); ++tenth)
            km[tenth] = hypocentral_km_for(static_cast<double>(tenth) / 10, 1.5).value_or(0.0);
        return km;
    }();
    return reach;
}

// Whether the event may be felt at the place at all, from its magnitude and how far apart the two
// latitudes are: a test of plain arithmetic that spares most of a feed the equation.
bool may_be_felt(const QuakeEvent& e, GeoPoint place) {
    if (!e.mag || !std::isfinite(*e.mag)) return false;
    const double tenths = std::ceil(*e.mag * 10);
    if (tenths < 0) return false;
    if (tenths > 100) return true;
    // No two points are closer than their latitudes are apart along a meridian.
    constexpr double KM_PER_DEGREE = EARTH_RADIUS_KM * 3.14159265358979323846 / 180;
    return std::abs(e.lat - place.lat) * KM_PER_DEGREE <=
           felt_reach_km()[static_cast<std::size_t>(tenths)];
}

}  // namespace

std::optional<ShakingAt> strongest_shaking(const std::vector<QuakeEvent>& events, GeoPoint place) {
    std::optional<ShakingAt> strongest;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Only events that may be felt can be the strongest that is.
        if (!may_be_felt(events[i], place)) continue;
        const std::optional<double> intensity = intensity_at(events[i], place);
        // The first of equals: the feed lists the newest first.
        if (intensity && (!strongest || *intensity > strongest->intensity))
            strongest = ShakingAt{i, *intensity, 0.0};
    }
    if (strongest) {
        const QuakeEvent& e = events[strongest->index];
        strongest->km = great_circle_km(place, {e.lat, e.lon});
    }
    return strongest;
}

std::vector<ShakingAt> shaking_reaching(const std::vector<QuakeEvent>& events, GeoPoint place,
                                        int level) {
    std::vector<ShakingAt> reaching;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!may_be_felt(events[i], place)) continue;
        const std::optional<double> intensity = intensity_at(events[i], place);
        if (!intensity || intensity_level(*intensity) < level) continue;
        const QuakeEvent& e = events[i];
        reaching.push_back({i, *intensity, great_circle_km(place, {e.lat, e.lon})});
    }
    return reaching;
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
                                   const std::string& label) {
    const std::optional<ShakingAt> s = strongest_shaking(events, place);
    if (!s || intensity_level(s->intensity) < 2) return "Nothing in the feed is felt at " + label;
    const QuakeEvent& e = events[s->index];
    return "Strongest shaking at " + label + ": " + intensity_text(s->intensity) + ", M" +
           one_decimal_or_dashes(e.mag) + " " + e.place + ", " + fixed(s->km, 0) + " km away";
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

std::optional<double> surface_km_for(double magnitude, double depth_km, double level) {
    const std::optional<double> r = hypocentral_km_for(magnitude, level);
    const double depth = std::max(0.0, depth_km);
    if (!r || *r < depth) return std::nullopt;
    return std::sqrt(*r * *r - depth * depth);
}

}  // namespace nimbrel
