// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/places/place_report.h"

#include <algorithm>
#include <cmath>

#include "foundation/text/values.h"

namespace nimbrel {

namespace {

// Whether an answer is for the place; one that could not tell its place (no thread for it) is.
bool answers_for(GeoPoint place, double lat, double lon) {
    // The match is exact, with no tolerance: coordinates rounded or recomputed between the request
    // and its answer would make the answer count as another place's. NaN equals nothing, itself
    // included, so without the isnan tests an answer that carries no place would be dropped.
    return std::isnan(lat) || std::isnan(lon) || (lat == place.lat && lon == place.lon);
}

// A fresh answer replaces the one kept and clears the failure; without one, the last good answer
// stays and the failure says why.
template <typename T>
void keep_last_good(std::shared_ptr<const T>& kept, std::string& failure, std::optional<T>&& fresh,
                    const std::string& error) {
    if (fresh) {
        // A new object is made and the old one is never written over, so reports already sharing
        // the earlier part keep it unchanged. The new pointer is also how warnings_in_force_at
        // notices that the list was replaced.
        kept = std::make_shared<const T>(std::move(*fresh));
        failure.clear();
    } else {
        failure = error;
    }
}

// Reads the fetch time the part itself carries. The list of warnings is a bare vector without one,
// which is why archived_as_of takes warnings_as_of_ for it instead.
template <typename T>
std::optional<TimePoint> fetched_if(bool archived, const std::shared_ptr<const T>& part) {
    if (!archived || !part) return std::nullopt;
    return part->fetched_at_utc;
}

}  // namespace

PartsAsOf PlaceConditions::archived_as_of() const {
    // PartsAsOf is filled by position, so the nullopt holds the third place, the warnings', until
    // the line below sets it. Reordering its fields, all of one type, would compile and swap the
    // times silently.
    PartsAsOf as_of{fetched_if(archived_.reading, reading_),
                    fetched_if(archived_.forecast, forecast_), std::nullopt,
                    fetched_if(archived_.air, air_)};
    if (archived_.warnings) as_of.warnings = warnings_as_of_;
    return as_of;
}

bool PlaceConditions::fresh(PlacePart part) const {
    switch (part) {
        case PlacePart::Reading:
            return reading_ && !archived_.reading;
        case PlacePart::Forecast:
            return forecast_ && !archived_.forecast;
        case PlacePart::Warnings:
            return warnings_ && !archived_.warnings;
        case PlacePart::Air:
            return air_ && !archived_.air;
    }
    return false;
}

// Unlike the take_ methods, this checks no place and keeps no failure: the caller vouches that the
// reading belongs here.
void PlaceConditions::set_reading(WeatherSnapshot reading) {
    reading_ = std::make_shared<const WeatherSnapshot>(std::move(reading));
    archived_.reading = false;
}

bool PlaceConditions::take_forecast(ForecastResult result) {
    if (!answers_for(place_, result.lat, result.lon)) return false;
    // A failed answer leaves the flag alone, so an archived forecast that stays on show still
    // counts as archived and fresh() stays false for it.
    if (result.forecast) archived_.forecast = false;
    keep_last_good(forecast_, forecast_failure_, std::move(result.forecast), result.error);
    return true;
}

bool PlaceConditions::take_warnings(WarningsResult result) {
    if (!answers_for(place_, result.lat, result.lon)) return false;
    if (result.coverage == Coverage::NotCovered) {
        // Nothing to hear at a place no service covers; no list stands for one.
        warnings_.reset();
        warnings_failure_.clear();
        archived_.warnings = false;
        warning_sources_.clear();
        uncovered_country_ = std::move(result.uncovered_country);
        return true;
    }
    // The sources follow the error and the list follows result.warnings, each tested on its own.
    // After a failed fetch the sources last heard stay beside the list that is kept.
    if (result.error.empty()) {
        warning_sources_ = std::move(result.sources);
        uncovered_country_.clear();
    }
    if (result.warnings) {
        // Moved on only together with a list, so that after a failed fetch it still dates the list
        // being kept, which warnings_status prints after "As of".
        warnings_as_of_ = result.fetched_at;
        archived_.warnings = false;
    }
    keep_last_good(warnings_, warnings_failure_, std::move(result.warnings), result.error);
    return true;
}

std::shared_ptr<const std::vector<OfficialWarning>> PlaceConditions::warnings_in_force_at(
    TimePoint now) const {
    if (!warnings_) return nullptr;
    // This const method writes the memo without a lock, so calls on one object must not overlap
    // across threads. The memo needs no clearing when the list changes: it shares ownership of the
    // list it was made for, so a newer list can't turn up at the same address and be mistaken for
    // it.
    InForce& memo = in_force_;
    if (memo.of == warnings_ && memo.from <= now && now < memo.until) return memo.warnings;
    // Which warnings are in force changes only where one ends: the same between the last end
    // before `now` and the first after it.
    memo = {
        warnings_, TimePoint::min(), TimePoint::max(),
        std::make_shared<const std::vector<OfficialWarning>>(warnings_in_force(*warnings_, now))};
    // Narrows the window to the ends on either side of `now`. With ends at 10:00 and 12:00, asking
    // at 11:00 gives from 10:00 and until 12:00, so 11:59 reuses the answer and 12:00 works it out
    // anew. An end equal to `now` counts as past, and warnings_in_force has to agree. A warning
    // without an end sets no bound.
    for (const OfficialWarning& w : *warnings_) {
        const std::optional<OfficialTime> end = warning_end(w);
        if (!end) continue;
        if (end->utc <= now)
            memo.from = std::max(memo.from, end->utc);
        else
            memo.until = std::min(memo.until, end->utc);
    }
    return memo.warnings;
}

bool PlaceConditions::take_air(AirResult result) {
    if (!answers_for(place_, result.lat, result.lon)) return false;
    if (result.air) archived_.air = false;
    keep_last_good(air_, air_failure_, std::move(result.air), result.error);
    return true;
}

std::vector<PlacePart> PlaceConditions::take_archived(const LastKnownPlace& known,
                                                      bool not_covered) {
    std::vector<PlacePart> taken;
    // The archived reading is taken without a check of its place, unlike the three parts below. A
    // part already held is never replaced, and a failure already noted stays beside what the
    // archive fills in.
    if (known.reading && !reading_) {
        reading_ = std::make_shared<const WeatherSnapshot>(*known.reading);
        archived_.reading = true;
        taken.push_back(PlacePart::Reading);
    }
    if (known.forecast && !forecast_ &&
        answers_for(place_, known.forecast->lat, known.forecast->lon)) {
        forecast_ = std::make_shared<const Forecast>(*known.forecast);
        archived_.forecast = true;
        taken.push_back(PlacePart::Forecast);
    }
    // A place no service covers is asked anew: the archive stands in only for a list.
    if (known.warnings && known.warnings->warnings && !warnings_ && !not_covered &&
        answers_for(place_, known.warnings->lat, known.warnings->lon)) {
        warnings_ = std::make_shared<const std::vector<OfficialWarning>>(*known.warnings->warnings);
        warnings_as_of_ = known.warnings->fetched_at;
        warning_sources_ = known.warnings->sources;
        archived_.warnings = true;
        taken.push_back(PlacePart::Warnings);
    }
    if (known.air && !air_ && answers_for(place_, known.air->lat, known.air->lon)) {
        air_ = std::make_shared<const AirQuality>(*known.air);
        archived_.air = true;
        taken.push_back(PlacePart::Air);
    }
    return taken;
}

// The reading and its archived flag are left as they are, so the caller must follow with
// set_reading if the old one doesn't suit the new place. An answer still on its way for the old
// place is then refused by the take_ methods, since they compare with place_.
void PlaceConditions::move_to(GeoPoint place) {
    place_ = place;
    forecast_.reset();
    forecast_failure_.clear();
    warnings_.reset();
    warnings_failure_.clear();
    warning_sources_.clear();
    uncovered_country_.clear();
    air_.reset();
    air_failure_.clear();
    archived_.forecast = archived_.warnings = archived_.air = false;
}

PlaceReport make_report(const SavedPlace& place, bool watched, const PlaceConditions& held,
                        Coverage coverage, const QuakeSurvey* survey, TimePoint now,
                        const ReportOptions& options) {
    PlaceReport r;
    r.place = place;
    r.watched = watched;
    r.at = now;
    r.reading = held.reading();
    r.forecast = held.forecast();
    r.forecast_failure = held.forecast_failure();
    r.coverage = coverage;
    // Null here means no list is held, while an empty list means one was heard and nothing is in
    // force. warnings_status words the two differently, so they must not be merged.
    r.warnings = held.warnings_in_force_at(now);
    r.warnings_as_of = held.warnings_as_of();
    r.warnings_failure = held.warnings_failure();
    r.warning_sources = held.warning_sources();
    r.uncovered_country = held.uncovered_country();
    r.air = held.air();
    r.air_failure = held.air_failure();
    if (r.forecast && options.wind_ahead)
        if (const std::optional<WindAhead> wind = wind_ahead(*r.forecast, now))
            r.wind_ahead = wind_ahead_text(*r.forecast, *wind, options.units);
    if (r.air && options.air_ahead) r.air_ahead = air_ahead_text(*r.air, now);
    r.quakes_known = survey != nullptr;
    if (survey != nullptr) r.strongest_shaking = strongest_of(survey->felt_here);
    r.as_of = held.archived_as_of();
    r.fresh_reading = held.fresh(PlacePart::Reading);
    r.fresh_forecast = held.fresh(PlacePart::Forecast);
    r.fresh_warnings = held.fresh(PlacePart::Warnings);
    r.fresh_air = held.fresh(PlacePart::Air);
    return r;
}

WarningsStatus warnings_status(const PlaceReport& r) {
    using Tone = WarningsStatus::Tone;
    // The cases go from no service, through no list, to a list held. `failed` is set apart from
    // the tone: a list kept through a failed fetch gives failed with Clear or Gravest, and
    // Tone::Failed appears only when there is no list.
    WarningsStatus s;
    s.failed = !r.warnings_failure.empty();
    if (r.coverage == Coverage::NotCovered) {
        s.status = s.line = r.uncovered_country.empty() ? not_covered_text(r.place.label)
                                                        : no_source_text(r.uncovered_country);
        return s;
    }
    s.sources = sources_text(r.warning_sources);
    if (!r.warnings) {
        s.status = s.line = s.failed ? "Warnings unavailable: " + r.warnings_failure
                                     : std::string("Warnings: waiting for the service");
        if (s.failed) s.tone = Tone::Failed;
        return s;
    }
    const std::vector<OfficialWarning>& in_force = *r.warnings;
    s.status = in_force.empty()
                   ? NO_WARNINGS_TEXT
                   : std::to_string(in_force.size()) +
                         (in_force.size() == 1 ? " warning in force" : " warnings in force");
    // The list kept through a failed fetch says how old it is.
    if (s.failed)
        s.status = "Warnings unavailable: " + r.warnings_failure + ". As of " +
                   fmt_ts(r.warnings_as_of) + ": " + s.status;
    // Unlike the status, the line leaves out the failure and the list's age when a list is held,
    // so whoever shows it alone has to look at `failed`.
    s.line = in_force.empty() ? std::string(NO_WARNINGS_TEXT) : warnings_line(in_force);
    s.tone = in_force.empty() ? Tone::Clear : Tone::Gravest;
    // Relies on the list being sorted most severe first.
    if (!in_force.empty()) s.gravest = in_force.front().severity;
    return s;
}

std::string shaking_status(const PlaceReport& r) {
    if (!r.quakes_known) return "--";
    return r.strongest_shaking ? intensity_text(r.strongest_shaking->intensity) : "none felt";
}

std::string air_status(const PlaceReport& r) {
    // Air that is held wins over a failure, so after a failed fetch the last good air is still
    // shown and the reason is not.
    if (r.air) return air_line(*r.air, r.at);
    return r.air_failure.empty() ? std::string("Air: --")
                                 : "Air quality unavailable: " + r.air_failure;
}

std::string outlook_status(const PlaceReport& r, const Units& units) {
    return r.forecast ? outlook_line(*r.forecast, r.at, units) : std::string("Next 24 h: --");
}

TimePoint next_change(const PlaceConditions& held, TimePoint now) {
    // Strictly after `now` even on the hour: 10:00 gives 11:00. At 10:20 with a warning ending at
    // 10:45 the loop brings it forward to 10:45.
    TimePoint next = std::chrono::floor<std::chrono::hours>(now) + std::chrono::hours(1);
    if (const auto in_force = held.warnings_in_force_at(now))
        for (const OfficialWarning& w : *in_force)
            if (const std::optional<OfficialTime> end = warning_end(w); end && end->utc < next)
                next = end->utc;
    return next;
}

}  // namespace nimbrel
