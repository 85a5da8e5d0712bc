// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/quakes/shaking.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/quakes/quake_text.h"

namespace nimbrel {
namespace {

// Worked by hand from the published equation (hypocentral form, no site term). For M5.0 at
// 10 km: Rm = -0.209 + 2.042 e^0 = 1.833; ln sqrt(10^2 + 1.833^2) = 2.3191; so
// I = 2.085 + 1.428 * 5 - 1.402 * 2.3191 = 5.9736. Beyond 50 km the term 0.078 ln(R / 50) adds.
TEST(ExpectedIntensity, WorkedCasesNearAndFarSmallAndLarge) {
    const struct {
        double magnitude;
        double km;
        double intensity;
    } cases[] = {
        {5.0, 10, 5.9736},       {5.0, 30, 4.4539}, {5.0, 80, 3.1177}, {7.0, 20, 7.5722},
        {7.0, 200, 4.7570},      {3.0, 15, 2.5723}, {6.0, 50, 5.1604}, {8.0, 600, 4.7311},
        {6.0, 22.3607, 6.2577},   // 20 km away, 10 km deep
        {6.0, 101.9804, 4.2227},  // the same 20 km away, 100 km deep
    };
    for (const auto& c : cases)
        EXPECT_NEAR(expected_intensity(c.magnitude, c.km), c.intensity, 5e-4)
            << "M" << c.magnitude << " at " << c.km << " km";
    // Kept within the scale: a small event far off is "not felt" (the equation gives -0.06).
    // Close in, the equation itself levels off (M9.5 at 1 km: 8.34), within XII.
    EXPECT_EQ(expected_intensity(4.0, 300), 1.0);
    EXPECT_NEAR(expected_intensity(9.5, 1), 8.3426, 5e-4);
}

TEST(ExpectedIntensity, AtThePlaceFromTheHypocentre) {
    QuakeEvent e{};
    e.mag = 6.0;
    e.lat = 37.7749;
    e.lon = -122.4194;
    e.depth_km = 100;
    const GeoPoint here{37.7749, -122.4194};
    EXPECT_DOUBLE_EQ(hypocentral_km(here, e), 100);
    // No depth: the agency's fixed depth for unresolved shallow events.
    e.depth_km.reset();
    EXPECT_DOUBLE_EQ(hypocentral_km(here, e), DEPTH_UNKNOWN_KM);
    e.depth_km = -1.5;
    EXPECT_DOUBLE_EQ(hypocentral_km(here, e), 0);
    e.depth_km = 10;
    EXPECT_NEAR(*intensity_at(e, here), expected_intensity(6.0, 10), 1e-9);
    e.mag.reset();
    EXPECT_FALSE(intensity_at(e, here));
}

TEST(IntensityText, NumeralAndWordAtEachBoundary) {
    const struct {
        double intensity;
        const char* text;
    } cases[] = {
        {1.0, "I (not felt)"},  {1.49, "I (not felt)"},  {1.5, "II (weak)"},
        {3.49, "III (weak)"},   {3.5, "IV (light)"},     {4.49, "IV (light)"},
        {4.5, "V (moderate)"},  {5.5, "VI (strong)"},    {6.5, "VII (very strong)"},
        {7.5, "VIII (severe)"}, {8.5, "IX (violent)"},   {9.49, "IX (violent)"},
        {9.5, "X (extreme)"},   {12.0, "XII (extreme)"},
    };
    for (const auto& c : cases) EXPECT_EQ(intensity_text(c.intensity), c.text) << c.intensity;
}

// Each ring's distance, put back into the equation, gives its level.
TEST(ShakingRings, DistancesGiveTheirLevelBack) {
    for (double magnitude : {4.0, 5.5, 7.2, 8.5})
        for (int level = 3; level <= 9; ++level) {
            const std::optional<double> r = hypocentral_km_for(magnitude, level);
            if (!r) {
                EXPECT_LT(expected_intensity(magnitude, 0), level);
                continue;
            }
            EXPECT_NEAR(expected_intensity(magnitude, *r), level, 1e-6)
                << "M" << magnitude << " level " << level;
            EXPECT_LT(expected_intensity(magnitude, *r * 1.01), level);
        }
    // Along the surface, for a deep event: the hypocentral distance less the depth.
    const std::optional<double> r = hypocentral_km_for(7.0, 5);
    ASSERT_TRUE(r);
    EXPECT_NEAR(*surface_km_for(7.0, 30, 5), std::sqrt(*r * *r - 900), 1e-6);
    // A level not reached even above a deep hypocentre draws no ring.
    EXPECT_FALSE(surface_km_for(4.0, 300, 5));
}

// The rings the map draws for an event: from its strongest level down to III, each farther out,
// and their legend; an event without a magnitude, or one too weak to reach III, has none.
TEST(ShakingRings, FromTheStrongestLevelDownToThree) {
    QuakeEvent e{};
    e.mag = 7.0;
    e.depth_km = 10.0;
    const std::vector<ShakingRing> rings = shaking_rings(e);
    ASSERT_GE(rings.size(), 2u);
    EXPECT_EQ(rings.front().level, intensity_level(expected_intensity(7.0, 10.0)));
    EXPECT_EQ(rings.back().level, LOWEST_SHAKING_RING);
    for (std::size_t i = 1; i < rings.size(); ++i) EXPECT_GT(rings[i].km, rings[i - 1].km);
    EXPECT_EQ(shaking_rings_legend(rings), std::string("Rings: shaking expected, ") +
                                               roman_numeral(rings.front().level) + " to III");
    EXPECT_EQ(shaking_rings_legend({{3, 12.0}}), "Rings: shaking expected, III");
    e.mag.reset();
    EXPECT_TRUE(shaking_rings(e).empty());
    EXPECT_EQ(shaking_rings_legend({}), "");
}

}  // namespace
}  // namespace nimbrel

namespace nimbrel {
namespace {

// The strongest shaking felt at the place, found with the quick test that spares far events,
// is the one the equation gives when every event is weighed; so is each quick intensity.
TEST(StrongestShaking, TheSameAsWeighingEveryEvent) {
    const GeoPoint here{37.7749, -122.4194};
    std::vector<QuakeEvent> events;
    for (int i = 0; i < 2000; ++i) {
        QuakeEvent e{};
        e.mag = (i * 37 % 90) / 10.0;
        e.lat = here.lat + ((i * 53) % 200 - 100) / 20.0;
        e.lon = here.lon + ((i * 71) % 360 - 180) / 4.0;
        e.depth_km = (i * 13) % 60;
        if (i % 17 == 0) e.mag.reset();
        events.push_back(e);
    }
    std::optional<std::pair<std::size_t, double>> expected;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::optional<double> intensity = intensity_at(events[i], here);
        if (intensity && *intensity >= 1.5 && (!expected || *intensity > expected->second))
            expected = std::pair{i, *intensity};
    }
    ASSERT_TRUE(expected);
    // The quick intensity, and the survey's strongest event, are those of the slow way.
    const IntensityAt quick(here);
    for (const QuakeEvent& e : events) EXPECT_EQ(quick(e), intensity_at(e, here));
    for (QuakeEvent e : {events[1], events[2]}) {  // what the quick test does not know
        e.mag = -0.5;  // right under the place the equation gives it more than I
        e.depth_km = 0.0;
        e.lat = here.lat;
        e.lon = here.lon;
        EXPECT_EQ(quick(e), intensity_at(e, here));
    }
    EXPECT_EQ(survey_quakes(events, here).strongest, strongest_event(events));
    EXPECT_EQ(survey_quakes(events, here).felt_here.size(), felt_at(events, here).size());
    const std::optional<ShakingAt> found = strongest_of(felt_at(events, here));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->index, expected->first);
    EXPECT_DOUBLE_EQ(found->intensity, expected->second);

    EXPECT_EQ(strongest_shaking_line({}, here, "SF"), "Nothing in the feed is felt at SF");
    QuakeEvent far{};
    far.mag = 6.0;
    far.lat = -20;
    far.lon = 170;
    EXPECT_EQ(strongest_shaking_line({far}, here, "SF"), "Nothing in the feed is felt at SF");
}

// The agency's own figures as the details line shows them: the numeral rounded as ours are, the
// count grouped in thousands, each part only where the feed has it.
TEST(AgencyShaking, TableOfCases) {
    const struct {
        std::optional<double> mmi;
        std::optional<double> cdi;
        std::optional<std::int64_t> felt;
        const char* text;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, ""},
        {7.54, std::nullopt, std::nullopt, "ShakeMap VIII"},
        {6.49, 5.5, 1234, "ShakeMap VI \u00b7 1,234 felt reports, up to VI"},
        {std::nullopt, 2.0, 1, "1 felt report, up to II"},
        {std::nullopt, std::nullopt, 1234567, "1,234,567 felt reports"},
        {std::nullopt, 3.1, std::nullopt, "felt reports up to III"},
        {4.0, 1.0, 0, "ShakeMap IV"},  // no reports: their intensity says nothing
    };
    for (const auto& c : cases) {
        QuakeEvent e{};
        e.mmi = c.mmi;
        e.cdi = c.cdi;
        e.felt = c.felt;
        EXPECT_EQ(agency_shaking_text(e), c.text);
    }
    QuakeEvent e{};
    e.mag = 5.0;
    e.depth_km = 10.0;
    e.mmi = 6.0;
    EXPECT_EQ(shaking_details_text(e, {0, 0}, "Here"),
              "expected at Here: " + intensity_text(*intensity_at(e, {0, 0})) + " | ShakeMap VI");
}

// The events that reach a level are those whose rounded intensity does, in feed order.
TEST(ShakingReaching, EveryEventAtOrAboveTheLevelInFeedOrder) {
    const GeoPoint here{10, 10};
    std::vector<QuakeEvent> events;
    for (int i = 0; i < 400; ++i) {
        QuakeEvent e{};
        e.mag = (i * 29 % 80) / 10.0;
        e.lat = here.lat + ((i * 53) % 100 - 50) / 50.0;
        e.lon = here.lon + ((i * 71) % 100 - 50) / 50.0;
        events.push_back(e);
    }
    for (int level : {2, 4, 6}) {
        std::vector<std::size_t> expected;
        for (std::size_t i = 0; i < events.size(); ++i)
            if (intensity_level(*intensity_at(events[i], here)) >= level) expected.push_back(i);
        ASSERT_FALSE(expected.empty()) << level;
        std::vector<std::size_t> found;
        for (const ShakingAt& s : reaching(felt_at(events, here), level)) found.push_back(s.index);
        EXPECT_EQ(found, expected) << level;
    }
}

}  // namespace
}  // namespace nimbrel
