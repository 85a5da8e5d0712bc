// SPDX-License-Identifier: GPL-3.0-or-later
#include "year_archive.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "bench_support.h"
#include "feeds/quake_client.h"
#include "foundation/archive/archive.h"
#include "foundation/quakes/event_export.h"
#include "foundation/settings/settings.h"

namespace nimbrel::bench {

namespace {

using namespace std::chrono;

// "2026-12-17T14:16", as the service writes a reading's time: the ISO form cut at the minute.
std::string minute_text(TimePoint t) {
    // The first 16 characters end with the minutes (10 for the date, the "T", 5 for "14:16"), so
    // the seconds and whatever follows them are dropped.
    return iso_utc(floor<minutes>(t)).substr(0, 16);
}

// Swings between -1 and 1 once every `period_hours`, counted from the clock's epoch. The phase is
// added to the hours, so a negative one delays the curve: with a period of 24 and a phase of -9 it
// is 0 at 09:00 UTC and peaks at 15:00, where (15 - 9) / 24 is a quarter turn.
double wave(TimePoint t, double period_hours, double phase) {
    const double hours = duration<double>(t.time_since_epoch()).count() / 3600;
    return std::sin((hours + phase) * 2 * 3.14159265358979 / period_hours);
}

// The feed is parsed on the first call and kept. Each caller gets a copy, which week_before relies
// on when it rewrites times and identities.
std::vector<QuakeEvent> week_events() {
    static const std::vector<QuakeEvent> events = quakes_from_feed(parse_json(week_feed()));
    return events;
}

// The week feed's events as they would have come `w` weeks before `now`.
std::vector<QuakeEvent> week_before(TimePoint now, int w) {
    std::vector<QuakeEvent> events = week_events();
    // The feed must hold at least one event and list the newest first, since this one anchors the
    // shift of the others.
    const TimePoint newest = events.front().time_utc;
    for (QuakeEvent& e : events) {
        // Keeps the gaps between events: the newest lands exactly `w` weeks before `now`, and one
        // 3 hours older than it lands 3 hours earlier still.
        e.time_utc = now - (newest - e.time_utc) - weeks(w);
        if (e.updated_utc) e.updated_utc = e.time_utc + minutes(20);
        // Without the suffix the same event would carry one identity in all 52 weeks.
        e.id += "-w" + std::to_string(w);
    }
    return events;
}

}  // namespace

std::vector<QuakeEvent> year_of_events(TimePoint now) {
    std::vector<QuakeEvent> events;
    // Counting up from the current week puts the newest week first, and each week keeps the feed's
    // own order.
    for (int w = 0; w < 52; ++w) {
        const std::vector<QuakeEvent> week = week_before(now, w);
        events.insert(events.end(), week.begin(), week.end());
    }
    return events;
}

std::vector<SavedPlace> year_places() {
    std::vector<SavedPlace> places = {{DEFAULT_LOCATION_LABEL, DEFAULT_LAT, DEFAULT_LON}};
    // Runs from 40 S, 150 W to 40 N, 114 E (-150 + 33 * 8), so both coordinates stay in range.
    for (int i = 0; i < 9; ++i)
        places.push_back({"Place " + std::to_string(i + 1), -40.0 + 10 * i, -150.0 + 33 * i});
    return places;
}

void make_year_archive(const std::filesystem::path& file, TimePoint now) {
    const auto started = steady_clock::now();
    Archive archive(file);
    const std::vector<SavedPlace> places = year_places();
    // A day of every place's readings a transaction, as fast as the file takes them.
    const TimePoint first = floor<minutes>(now) - days(365);
    std::vector<WeatherSnapshot> batch;
    for (TimePoint day = first; day < now; day += days(1)) {
        batch.clear();
        // The day's end is left out, so a reading on the boundary falls in one batch and not in
        // two. The check against `now` cuts the last day short.
        for (TimePoint t = day; t < day + days(1) && t <= now; t += minutes(2))
            for (std::size_t p = 0; p < places.size(); ++p) {
                WeatherSnapshot r{t, places[p].label, places[p].lat, places[p].lon};
                r.temperature_c = 8 + 6 * wave(t, 24 * 365, 0) + 4 * wave(t, 24, -9 + p);
                // Stays between 5 and 25, so it can't go negative; each place runs an hour ahead
                // of the one before it.
                r.windspeed_kmh = 15 + 10 * wave(t, 30, p);
                r.winddirection_deg = 180 + 90 * wave(t, 50, 0);
                r.weathercode = 3;
                r.is_day = 1;
                r.time_iso = minute_text(t);
                batch.push_back(std::move(r));
            }
        archive.store_readings(batch);
    }
    // The week's events again for each week of the year, each week's with identities of its own.
    for (int w = 51; w >= 0; --w)
        archive.store_quakes(w == 0 ? "all_day" : "all_week", week_before(now, w), now - weeks(w));
    // The watched place's forecasts, hourly for the last eight days.
    for (TimePoint issued = now - days(8); issued <= now; issued += hours(1)) {
        // Both ends of the loop count, which makes 8 * 24 + 1 = 193 forecasts of 168 hours each.
        Forecast fc;
        fc.fetched_at_utc = issued;
        fc.lat = DEFAULT_LAT;
        fc.lon = DEFAULT_LON;
        for (int i = 0; i < 168; ++i) {
            const TimePoint hour = floor<hours>(issued) + hours(i);
            // The term in `i` makes successive forecasts disagree about the same hour: one issued
            // an hour later reaches it one step sooner and says 0.05 less.
            fc.hours.push_back({hour, 8 + 4 * wave(hour, 24, -9) + 0.05 * i, 20, 0.1, 3,
                                15 + 10 * wave(hour, 30, 0), 25 + 14 * wave(hour, 30, 0)});
        }
        archive.store_forecast(fc, issued);
    }
    std::printf("a year's archive made in %.1f s: %.0f MB\n",
                duration<double>(steady_clock::now() - started).count(),
                static_cast<double>(archive.size_bytes()) / 1e6);
}

std::vector<QuakeEvent> new_month_result(int run, TimePoint now) {
    static const std::vector<QuakeEvent> month = quakes_from_feed(parse_json(month_feed()));
    std::vector<QuakeEvent> events = month;
    const TimePoint newest = events.front().time_utc;
    for (std::size_t i = 0; i < events.size(); ++i) {
        QuakeEvent& e = events[i];
        e.time_utc = now - (newest - e.time_utc);
        // The index tells events of one call apart and `run` tells calls apart, as in "m3-0"; a
        // repeated `run` gives the same identities again.
        e.id = "m" + std::to_string(run) + "-" + std::to_string(i);
    }
    return events;
}

}  // namespace nimbrel::bench
