// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/geo/country_atlas.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"

namespace nimbrel {
namespace {

// The land the program ships: cities, a country of its own code, a hole and the sea.
TEST(CountryAtlas, TellsTheCountryOfAPlaceFromTheShippedLand) {
    const auto atlas = testing::shipped_countries();
    struct Case {
        GeoPoint at;
        const char* code;  // none at sea
    };
    const Case cases[] = {
        {{52.5244, 13.4105}, "de"},    // Berlin
        {{43.6532, -79.3832}, "ca"},   // Toronto
        {{37.7749, -122.4194}, "us"},  // San Francisco
        {{42.6629, 21.1655}, "xk"},    // Pristina: a code the authority warning there uses
        {{41.9025, 12.4350}, "va"},    // the Vatican, inside Rome
        {{41.8919, 12.5113}, "it"},    // Rome around it
        {{-17.7134, 178.065}, "fj"},   // Fiji, beside the antimeridian
        {{67.0, -177.0}, "ru"},        // Chukotka, across it
        {{30.0, -40.0}, nullptr},      // the Atlantic
        {{0.0, 180.0}, nullptr},       // the Pacific at the antimeridian
    };
    for (const Case& c : cases) {
        const std::optional<Country> country = atlas->country_at(c.at);
        if (c.code == nullptr) {
            EXPECT_FALSE(country) << c.at.lat << "," << c.at.lon << " " << country->code;
            continue;
        }
        ASSERT_TRUE(country) << c.code;
        EXPECT_EQ(country->code, c.code);
    }
    EXPECT_EQ(atlas->country_at({42.6629, 21.1655})->name, "Kosovo");
}

TEST(CountryAtlas, TextOfAnotherKindIsNoAtlas) {
    for (const char* text : {"", "[]", "{\"features\": 3}", "{\"features\": []}", "{\"feat"})
        EXPECT_FALSE(CountryAtlas::from_geojson(text)) << text;
    const LazyCountryAtlas broken([] { return std::string("not json"); });
    EXPECT_FALSE(broken.country_at({52.5, 13.4}));
    // A feature of another shape is left out; the rest stand.
    const auto atlas = CountryAtlas::from_geojson(R"({"features": [
        {"properties": {"code": "aa", "name": "A"}, "geometry": {"type": "Point",
         "coordinates": [0, 0]}},
        {"properties": {"code": "bb", "name": "B"}, "geometry": {"type": "Polygon",
         "coordinates": [[[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]],
                         [[4, 4], [6, 4], [6, 6], [4, 6], [4, 4]]]}}]})");
    ASSERT_TRUE(atlas);
    ASSERT_NE(atlas->country_at({2, 2}), nullptr);
    EXPECT_EQ(atlas->country_at({2, 2})->code, "bb");
    EXPECT_EQ(atlas->country_at({5, 5}), nullptr);  // the hole
}

}  // namespace
}  // namespace nimbrel
