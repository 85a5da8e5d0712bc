// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/geo/geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "foundation/geo/world_outline.h"

using namespace nimbrel;

namespace {

struct DistanceCase {
    const char* what;
    GeoPoint a;
    GeoPoint b;
    // Half the way round a sphere of 6,371.0 km is pi * 6371.0 = 20015.087 km, the figure for each
    // antipodal pair.
    double km;
};

TEST(GreatCircle, KnownDistances) {
    const DistanceCase cases[] = {
        {"London to New York", {51.5074, -0.1278}, {40.7128, -74.0060}, 5570.22},
        {"a point to itself", {12.5, 99.0}, {12.5, 99.0}, 0.0},
        {"antipodes on the equator", {0, 0}, {0, 180}, 20015.087},
        {"antipodes through the poles", {45, 10}, {-45, -170}, 20015.087},
        {"one degree across the date line", {0, 179.5}, {0, -179.5}, 111.195},
        {"the north pole at any longitude", {90, 0}, {90, 123}, 0.0},
        {"pole to pole", {90, 0}, {-90, 0}, 20015.087},
        {"over the north pole", {89, 0}, {89, 180}, 222.390},
        {"a hair apart", {10, 10}, {10, 10.00001}, 0.0010950},
    };
    for (const DistanceCase& c : cases) {
        // The tolerance is 10 m plus a millionth of the distance, about 16 m for London to New
        // York. Both directions are measured because the distance must not depend on the order of
        // the points.
        EXPECT_NEAR(great_circle_km(c.a, c.b), c.km, 0.01 + c.km * 1e-6) << c.what;
        EXPECT_NEAR(great_circle_km(c.b, c.a), c.km, 0.01 + c.km * 1e-6) << c.what << " (back)";
    }
}

TEST(GreatCircle, DestinationLiesAtTheDistanceAndWrapsTheLongitude) {
    const GeoPoint north = destination({0, 0}, 0, 1000);
    // One degree of the sphere is 111.195 km, so 1000 km due north is 1000 / 111.195 = 8.99322
    // degrees.
    EXPECT_NEAR(north.lat, 8.99322, 1e-5);
    EXPECT_NEAR(north.lon, 0, 1e-9);
    // East across the date line comes back in [-180, 180).
    const GeoPoint east = destination({0, 179.9}, 90, 111.195);
    // One degree east of 179.9 is 180.9, which wraps to 180.9 - 360 = -179.1.
    EXPECT_NEAR(east.lon, -179.1, 1e-3);
    for (double bearing : {0.0, 45.0, 135.0, 270.0})
        EXPECT_NEAR(great_circle_km({-33.9, 151.2}, destination({-33.9, 151.2}, bearing, 500)), 500,
                    1e-6);
    // From a pole, the bearing counts from the start's meridian: due south from the north pole
    // follows it, due east is a quarter turn east of it.
    const struct {
        GeoPoint from;
        // At the north pole the expected longitude is the start's plus 180 minus the bearing: 10 +
        // 180 - 0 = 190, wrapped to -170. At the south pole it is the start's plus the bearing: 10
        // + 270 = 280, wrapped to -80.
        double bearing, lon;
    } poles[] = {{{90, 10}, 180, 10}, {{90, 10}, 90, 100},  {{90, 10}, 0, -170},
                 {{-90, 10}, 0, 10},  {{-90, 10}, 90, 100}, {{-90, 10}, 270, -80}};
    for (const auto& p : poles) {
        const GeoPoint to = destination(p.from, p.bearing, 1000);
        EXPECT_NEAR(to.lon, p.lon, 1e-9) << p.from.lat << " " << p.bearing;
        // Each way off a pole leads towards the equator, so the latitude reached is the same for
        // any bearing.
        EXPECT_NEAR(std::abs(to.lat), 90 - 8.99322, 1e-5);
    }
}

TEST(GreatCircle, SmallCirclesKeepTheirRadiusAndOpenAroundAPole) {
    struct Case {
        GeoPoint centre;
        double km;
        // True when the pole is nearer to the centre than the radius: at latitude -89.9 it is 0.1
        // degrees, about 11 km, away and the ring is 500 km wide on each side.
        bool around_pole;
    };
    const Case cases[] = {
        {{51.5, -0.12}, 500, false},
        {{0, 179.8}, 1000, false},  // straddles the date line
        {{85, 10}, 1000, true},     // the pole is 556 km away, inside the ring
        {{-89.9, 0}, 500, true},
        {{90, 0}, 500, true},  // exactly at a pole: a circle of latitude
        {{-90, 45}, 1000, true},
    };
    for (const Case& c : cases) {
        const std::vector<GeoPoint> ring = small_circle(c.centre, c.km, 90);
        // 90 steps give 91 points, as the last repeats the place of the first.
        ASSERT_EQ(ring.size(), 91U);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            EXPECT_NEAR(great_circle_km(c.centre, ring[i]), c.km, 1e-6);
            if (i > 0 && std::abs(c.centre.lat) == 90) {
                // Centred on a pole, equal steps of bearing are equal steps of longitude: 360 / 90
                // = 4 degrees.
                EXPECT_NEAR(std::abs(ring[i].lon - ring[i - 1].lon), 4.0, 1e-9) << c.centre.lat;
            }
            if (i > 0) {
                // Longitudes run on past 180 where the ring crosses the date line and do not jump
                // back by a full turn. The difference between the two ends, taken below, relies on
                // this.
                EXPECT_LE(std::abs(ring[i].lon - ring[i - 1].lon), 180.0);
            }
        }
        // A ring around a pole runs one full turn of longitude; any other closes on itself.
        const double turn = ring.back().lon - ring.front().lon;
        EXPECT_NEAR(std::abs(turn), c.around_pole ? 360.0 : 0.0, 1e-9) << c.centre.lat;
    }
}

TEST(Projection, CentresOnTheConfiguredLongitude) {
    const struct {
        double centre;
        double lon;
        // Degrees east of the centre, wrapped into [-180, 180): longitude -100 seen from 100 is
        // -200, which becomes 160. A point exactly opposite the centre lands on the left edge,
        // -180.
        double x;
    } cases[] = {
        {0, 0, 0},        {0, 180, -180},   {0, -180, -180},  {100, 100, 0},      {100, -80, -180},
        {100, -100, 160}, {-170, 170, -20}, {-170, -150, 20}, {179.5, -179.5, 1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Equirectangular{c.centre}.x(c.lon), c.x)
            << "centre " << c.centre << " lon " << c.lon;
    // The upper end is excluded: 540 less one turn is 180, which has to come out as -180.
    EXPECT_DOUBLE_EQ(wrap_longitude(540), -180);
    EXPECT_DOUBLE_EQ(wrap_longitude(-190), 170);
}

std::string shipped_outline() {
    // Binary mode keeps the bytes exactly as stored; the decoder is tested on the real file and
    // not on a made-up one.
    std::ifstream in(NIMBREL_WORLD_OUTLINE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WorldOutline, ReadsTheShippedFile) {
    const auto outline = decode_world_outline(shipped_outline());
    ASSERT_TRUE(outline);
    // Natural Earth 1:110m: 127 land polygons with 128 rings, 333 boundary lines.
    EXPECT_EQ(outline->land.size(), 128U);
    EXPECT_EQ(outline->borders.size(), 333U);
    const GeoPoint first = outline->land.front().front();
    EXPECT_DOUBLE_EQ(first.lon, -59.572095);
    EXPECT_DOUBLE_EQ(first.lat, -80.040179);
    const auto& ring = outline->land.front();
    EXPECT_DOUBLE_EQ(ring.back().lon, ring.front().lon);  // rings are closed
}

TEST(WorldOutline, RefusesDamagedFiles) {
    const std::string good = shipped_outline();
    // The length 5 is passed because the literal starts with a zero byte, where a plain C string
    // would end.
    std::string huge_count = good.substr(0, 12) + std::string("\x00\xff\xff\xff\xff", 5);
    // One byte missing and one byte too many are both refused, so the content must end exactly
    // where the file does. An empty file, a header alone and a changed header are refused as well.
    const std::string cases[] = {
        "",         "NBMAP001", "NBMAP002" + good.substr(8), good.substr(0, good.size() - 1),
        good + "x", huge_count,
    };
    for (const std::string& bytes : cases)
        EXPECT_FALSE(decode_world_outline(bytes)) << bytes.size() << " bytes";
}

}  // namespace
