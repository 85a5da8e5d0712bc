// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/weather/forecast.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/alerts/alert_rules.h"
#include "foundation/text/number_text.h"
#include "foundation/weather/weather_words.h"

namespace nimbrel {

namespace {

// Reads a fetched forecast into short texts: clock times, a gust warning, a 24-hour outlook and a
// day summary. wind_ahead and outlook_line both start at first_hour_from and walk forward until
// their window closes, so the hours must be in rising time order. Instants stay in UTC until
// local_hour adds the place's offset for display. Missing values are skipped singly, so an hour
// without a temperature can still count for its gusts. HOUR is the span one hourly entry covers.
constexpr auto HOUR = std::chrono::hours(1);

const char* likely_word(const ForecastHour& hour) {
    // A missing code is treated as Unknown and ends in the default. The caller has already found
    // precipitation likely, so "rain" is the general word for it.
    switch (hour.weather_code ? weather_symbol(*hour.weather_code) : WeatherSymbol::Unknown) {
        case WeatherSymbol::Snow:
            return "snow";
        case WeatherSymbol::Thunder:
            return "thunderstorms";
        case WeatherSymbol::Drizzle:
            return "drizzle";
        default:
            return "rain";
    }
}

// "3 to 9 °C", or one number when both round alike.
std::string temperature_range(double low, double high, TemperatureUnit unit) {
    // The figures are compared as formatted text, so the test follows what is displayed in the
    // chosen unit and not the raw values.
    const std::string a = temperature_figure(low, unit);
    const std::string b = temperature_figure(high, unit);
    return (a == b ? a : a + " to " + b) + " " + std::string(temperature_sign(unit));
}

}  // namespace

std::size_t first_hour_from(const Forecast& f, TimePoint now) {
    // An entry counts until its hour has fully passed: at 14:59 the 14:00 entry is still chosen,
    // at 15:00 exactly it is not.
    const auto it = std::find_if(f.hours.begin(), f.hours.end(),
                                 [now](const ForecastHour& h) { return h.time_utc + HOUR > now; });
    return static_cast<std::size_t>(it - f.hours.begin());
}

std::string local_hour(std::chrono::seconds offset, TimePoint t) {
    // The offset goes in before the day is split off, so the clock wraps correctly: 23:30 UTC at
    // +2 h gives 01:30. Seconds are dropped, not rounded.
    const auto local = std::chrono::floor<std::chrono::minutes>(t + offset);
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::hh_mm_ss clock(local - day);
    return zero_padded(clock.hours().count(), 2) + ":" + zero_padded(clock.minutes().count(), 2);
}

std::string local_clock(std::chrono::seconds offset, const std::string& name, TimePoint t) {
    return local_hour(offset, t) + " " + (name.empty() ? std::string("UTC") : name);
}

std::string local_hour(const Forecast& f, TimePoint t) {
    return local_hour(f.utc_offset, t);
}

std::string local_clock(const Forecast& f, TimePoint t) {
    return local_clock(f.utc_offset, f.timezone_abbreviation, t);
}

std::string weekday_name(std::chrono::sys_days date) {
    static constexpr std::array<const char*, 7> NAMES = {
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    // c_encoding counts from Sunday as 0, which is why the array starts there.
    return NAMES[std::chrono::weekday(date).c_encoding()];
}

std::string weekday_short(std::chrono::sys_days date) {
    // The cut is by bytes, which works because the names are plain ASCII.
    return weekday_name(date).substr(0, 3);
}

std::optional<WindAhead> wind_ahead(const Forecast& f, TimePoint now, std::chrono::hours within) {
    std::optional<WindAhead> found;
    for (std::size_t i = first_hour_from(f, now); i < f.hours.size(); ++i) {
        const ForecastHour& h = f.hours[i];
        // Leaving the loop here is right only because the hours are in order. The end of the
        // window is exclusive.
        if (h.time_utc >= now + within) break;
        if (!h.gusts_kmh || *h.gusts_kmh < WIND_ALERT_KMH) continue;
        // The start stays at the first hour that reaches the level, and later ones can only raise
        // the maximum. A calmer hour in between does not end the search.
        if (!found)
            found = WindAhead{h.time_utc, *h.gusts_kmh};
        else
            found->max_gust_kmh = std::max(found->max_gust_kmh, *h.gusts_kmh);
    }
    return found;
}

std::string wind_ahead_text(const Forecast& f, const WindAhead& wind, const Units& units) {
    return "Gusts to " + wind_text(wind.max_gust_kmh, units.wind) + " expected from " +
           local_clock(f, wind.from);
}

std::string outlook_line(const Forecast& f, TimePoint now, const Units& units) {
    std::optional<double> low, high, gusts;
    // Points into the forecast's own hours, so nothing is copied; the forecast outlives its use
    // here.
    const ForecastHour* wet = nullptr;
    for (std::size_t i = first_hour_from(f, now); i < f.hours.size(); ++i) {
        const ForecastHour& h = f.hours[i];
        if (h.time_utc >= now + std::chrono::hours(24)) break;
        if (h.temperature_c) {
            // `low` and `high` are set together, so testing `low` alone is enough when the range
            // is written.
            low = std::min(low.value_or(*h.temperature_c), *h.temperature_c);
            high = std::max(high.value_or(*h.temperature_c), *h.temperature_c);
        }
        if (h.gusts_kmh) gusts = std::max(gusts.value_or(*h.gusts_kmh), *h.gusts_kmh);
        // Only the first hour that qualifies is kept, as it gives both the start time and the
        // word. An hour with no stated chance does not qualify.
        if (!wet && h.precipitation_probability && *h.precipitation_probability >= 50) wet = &h;
    }
    // Without this return, a forecast with no usable hours would read "rain unlikely".
    if (!low && !gusts && !wet) return "Next 24 h: no forecast";
    std::string line = "Next 24 h: ";
    if (low) line += temperature_range(*low, *high, units.temperature) + ", ";
    line += wet ? std::string(likely_word(*wet)) + " likely from " + local_clock(f, wet->time_utc)
                : std::string("rain unlikely");
    if (gusts) line += ", gusts to " + wind_text(*gusts, units.wind);
    return line;
}

std::string day_summary(const ForecastDay& day, const Units& units) {
    std::string text = weekday_name(day.date) + ": ";
    text += day.weather_code ? weather_words(*day.weather_code) : std::string("no forecast");
    // A range needs both ends, so a day with just one of them shows no temperature.
    if (day.temperature_min_c && day.temperature_max_c)
        text += ", " + temperature_range(*day.temperature_min_c, *day.temperature_max_c,
                                         units.temperature);
    if (day.precipitation_sum_mm) {
        text += ", " + precipitation_text(*day.precipitation_sum_mm, units.precipitation);
        // The chance is attached to the amount, so it is not shown when the amount is missing.
        if (day.precipitation_probability_max)
            text += " at " + rounded_whole(*day.precipitation_probability_max) + " %";
    }
    if (day.gusts_max_kmh) text += ", gusts to " + wind_text(*day.gusts_max_kmh, units.wind);
    return text;
}

}  // namespace nimbrel
