// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace nimbrel {

// Mean radius of the Earth as a sphere, in km.
inline constexpr double EARTH_RADIUS_KM = 6371.0;

struct GeoPoint {
    double lat;  // degrees, north positive
    double lon;  // degrees, east positive

    bool operator==(const GeoPoint&) const = default;
};

// Great-circle distance on the sphere (haversine form, which stays exact for nearby points).
double great_circle_km(GeoPoint a, GeoPoint b);

// The point reached by going `distance_km` from `start` along the great circle that leaves it
// at `bearing_deg` (clockwise from north). Longitudes come back in [-180, 180).
GeoPoint destination(GeoPoint start, double bearing_deg, double distance_km);

// The small circle of all points `radius_km` from `centre`, as `steps` points by bearing. The
// longitudes are unwrapped so that neighbours never differ by more than 180 degrees: a circle
// around a pole then ends one full turn (360 degrees) away from where it began.
std::vector<GeoPoint> small_circle(GeoPoint centre, double radius_km, int steps = 180);

// Longitude taken into [-180, 180).
double wrap_longitude(double lon);

// Equirectangular projection centred on a longitude: x is the longitude east of the centre in
// [-180, 180), y the latitude, both in degrees. The centre longitude maps to x = 0.
struct Equirectangular {
    double centre_lon = 0.0;

    double x(double lon) const { return wrap_longitude(lon - centre_lon); }
};

}  // namespace nimbrel
