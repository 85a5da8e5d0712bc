// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/weather/past_days.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/number_text.h"

namespace nimbrel {

namespace {

using std::chrono::abs;

}  // namespace

// Compares the newest temperature reading with the one nearest to a day before it, and words the
// difference. warmer_than_yesterday searches from the back, so the readings must be held oldest
// first; it gives nothing when the newest is over an hour old or no reading lies close enough to
// the day before. than_yesterday_text takes that Celsius difference.
std::optional<double> warmer_than_yesterday(const std::vector<PastReading>& readings,
                                            TimePoint now) {
    const auto newest = std::find_if(
        readings.rbegin(), readings.rend(),
        [now](const PastReading& r) { return r.time <= now && r.temperature_c.has_value(); });
    if (newest == readings.rend() || now - newest->time > std::chrono::hours(1))
        return std::nullopt;
    const TimePoint yesterday = newest->time - std::chrono::days(1);
    const PastReading* nearest = nullptr;
    for (const PastReading& r : readings)
        if (r.temperature_c && abs(r.time - yesterday) <= YESTERDAY_WITHIN &&
            (nearest == nullptr || abs(r.time - yesterday) < abs(nearest->time - yesterday)))
            nearest = &r;
    if (nearest == nullptr) return std::nullopt;
    return *newest->temperature_c - *nearest->temperature_c;
}

std::string than_yesterday_text(double delta_c, TemperatureUnit unit) {
    // A difference of degrees: the scale's size, not its zero.
    const double delta = unit == TemperatureUnit::Fahrenheit ? delta_c * 9.0 / 5.0 : delta_c;
    const std::string figure = fixed(std::fabs(delta), 1);
    // Tested after rounding, so 0.04 either way counts as no change.
    if (figure == "0.0") return "As warm as yesterday at this hour";
    return figure + (delta > 0 ? "° warmer" : "° colder") + " than yesterday at this hour";
}

}  // namespace nimbrel
