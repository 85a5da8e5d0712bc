// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/geo/geo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbrel {

namespace {

// Spherical geometry on points held in degrees, converted to radians for the trigonometry and back
// for the results. small_circle sweeps the bearings and asks destination for a point at each;
// destination brings its longitude into range through wrap_longitude, and small_circle then undoes
// that wrap against the previous point so the line runs on without a jump.
constexpr double DEG = std::numbers::pi / 180.0;

}  // namespace

double great_circle_km(GeoPoint a, GeoPoint b) {
    const double dlat = (b.lat - a.lat) * DEG;
    const double dlon = (b.lon - a.lon) * DEG;
    const double s =
        std::sin(dlat / 2) * std::sin(dlat / 2) +
        std::cos(a.lat * DEG) * std::cos(b.lat * DEG) * std::sin(dlon / 2) * std::sin(dlon / 2);
    // Rounding can push s a hair past 1 for antipodes.
    return 2 * EARTH_RADIUS_KM * std::asin(std::sqrt(std::clamp(s, 0.0, 1.0)));
}

GeoPoint destination(GeoPoint start, double bearing_deg, double distance_km) {
    const double angle = distance_km / EARTH_RADIUS_KM;
    const double lat1 = start.lat * DEG;
    const double bearing = bearing_deg * DEG;
    const double sin_lat2 =
        std::sin(lat1) * std::cos(angle) + std::cos(lat1) * std::sin(angle) * std::cos(bearing);
    const double lat2 = std::asin(std::clamp(sin_lat2, -1.0, 1.0));
    // At a pole every way is south (north): the bearing is taken from the start's meridian, and
    // the general formula divides rounding noise by rounding noise there.
    if (std::abs(start.lat) >= 90.0)
        return {lat2 / DEG, wrap_longitude(start.lat > 0 ? start.lon + 180.0 - bearing_deg
                                                         : start.lon + bearing_deg)};
    const double dlon = std::atan2(std::sin(bearing) * std::sin(angle) * std::cos(lat1),
                                   std::cos(angle) - std::sin(lat1) * sin_lat2);
    return {lat2 / DEG, wrap_longitude(start.lon + dlon / DEG)};
}

// `steps` must be positive, as it divides the bearing. The loop includes both ends, so it yields
// steps + 1 points, and the bearings 0 and 360 close the ring.
std::vector<GeoPoint> small_circle(GeoPoint centre, double radius_km, int steps) {
    std::vector<GeoPoint> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        GeoPoint p = destination(centre, 360.0 * i / steps, radius_km);
        if (!points.empty()) {
            // With the previous longitude at 179 and this one at -179.5, the difference is -358.5,
            // so one turn is added and the point becomes 180.5.
            const double previous = points.back().lon;
            while (p.lon - previous > 180.0) p.lon -= 360.0;
            while (p.lon - previous < -180.0) p.lon += 360.0;
        }
        points.push_back(p);
    }
    return points;
}

double wrap_longitude(double lon) {
    // fmod keeps the sign of its dividend, hence the correction below: -190 gives -10, then 350,
    // then 170. Exactly 180 gives 0 and comes back as -180.
    double x = std::fmod(lon + 180.0, 360.0);
    if (x < 0) x += 360.0;
    return x - 180.0;
}

}  // namespace nimbrel
